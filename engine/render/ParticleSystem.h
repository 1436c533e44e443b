#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RunTimeState.h"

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

    bool IsPlaying() const { return run_->playing; }
    // Playing and still inside its duration (or looping).
    bool IsEmitting() const { return run_->playing && (main_.loop || run_->elapsed < main_.duration); }
    // Not playing and no particle left.
    bool IsStopped() const { return !run_->playing && run_->particles.empty(); }
    int ParticleCount() const { return static_cast<int>(run_->particles.size()); }
    // Every particle this system has made, by rate or by Emit.
    int64_t EmittedTotal() const { return run_->emittedTotal; }
    // Seconds into the current cycle.
    float PlaybackTime() const { return static_cast<float>(run_->elapsed); }

    struct Particle {
        Vector3 position;  // world space
        Vector3 velocity;
        float remaining;  // seconds of life left
        float size;
        Color color;
    };
    const std::vector<Particle>& Particles() const { return run_->particles; }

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
    struct Playback {
        bool playing = false;
        double elapsed = 0;
        double emitCarry = 0;
        int64_t emittedTotal = 0;
        std::vector<Particle> particles;
    };
    RunTimeState<Playback> run_;
};

}  // namespace engine
