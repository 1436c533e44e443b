#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// A particle emitter. Particles are born at the node's position with the start size, colour and lifetime, fly off
// in world space at the start speed in a direction within 25 degrees of the node's forward axis, and live for the
// start lifetime on game time. Cameras draw them as camera-facing squares.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::White();
        int maxParticles = 1000;
        bool playOnAwake = true;
        float simulationSpeed = 1.0f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second while emitting
    };

    // The settings, changed in place (the handle the game keeps).
    MainModule& Main() { return main_; }
    const MainModule& Main() const { return main_; }
    EmissionModule& Emission() { return emission_; }
    const EmissionModule& Emission() const { return emission_; }

    // withChildren also reaches the particle systems of active descendants.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Adds particles at once, playing or not, up to the maximum.
    void Emit(int count);

    bool IsPlaying() const { return playing_; }
    // Playing and still inside its duration (or looping).
    bool IsEmitting() const { return playing_ && (main_.loop || elapsed_ < main_.duration); }
    // Not playing and no particle left.
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Every particle this system has made, by rate or by Emit.
    int64_t EmittedTotal() const { return emittedTotal_; }
    // Seconds into the current cycle.
    float PlaybackTime() const { return static_cast<float>(elapsed_); }

    struct Particle {
        Vector3 position;  // world space
        Vector3 velocity;
        float remaining;  // seconds of life left
        float size;
        Color color;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

    void OnEnable() override;

private:
    void EngineEnable() final;
    void EngineDisable() final;
    void Update() override;
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void Spawn(int count);

    MainModule main_;
    EmissionModule emission_;
    bool playing_ = false;
    double elapsed_ = 0;
    double emitCarry_ = 0;
    int64_t emittedTotal_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
