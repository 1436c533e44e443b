#include "engine/render/ParticleSystem.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kConeDegrees = 25.0f;

// A number in [0, 1) mixed from a counter (splitmix64).
float Unit(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    x ^= x >> 31;
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}
}  // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    std::vector<ParticleSystem*> systems;
    if (withChildren) systems = GetNode()->GetComponentsInChildren<ParticleSystem>(false);
    // A system asked directly is reached even on an inactive node.
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.insert(systems.begin(), this);
    for (ParticleSystem* ps : systems)
        f(*ps);
}

void ParticleSystem::EngineEnable() {
    RenderRegistry::Get().particleSystems.push_back(this);
}

void ParticleSystem::EngineDisable() {
    std::erase(RenderRegistry::Get().particleSystems, this);
}

void ParticleSystem::OnEnable() {
    if (main_.playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (!ps.run_->playing) {
            ps.run_->playing = true;
            ps.run_->elapsed = 0;
            ps.run_->emitCarry = 0;
        }
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.run_->playing = false;
        ps.run_->elapsed = 0;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.run_->particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.run_->particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    int room = std::max(0, main_.maxParticles - ParticleCount());
    int n = std::clamp(count, 0, room);
    const Node* node = GetNode();
    const Vector3 origin = node->Position();
    const Quaternion rotation = node->Rotation();
    for (int i = 0; i < n; ++i) {
        // Directions come from the particle's serial number, not from the game's random generator, so that
        // effects never change the game's random sequence and the same emission always looks the same.
        uint64_t serial = static_cast<uint64_t>(run_->emittedTotal + i);
        float spin = 2.0f * Mathf::PI * Unit(serial * 2);
        float tilt = kConeDegrees * Mathf::Deg2Rad * std::sqrt(Unit(serial * 2 + 1));
        Vector3 local{std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin), std::cos(tilt)};
        run_->particles.push_back(
            {origin, rotation * local * main_.startSpeed, main_.startLifetime, main_.startSize, main_.startColor});
    }
    run_->emittedTotal += n;
}

void ParticleSystem::Update() {
    float dt = Time::DeltaTime() * main_.simulationSpeed;
    if (dt <= 0) return;
    for (Particle& p : run_->particles) {
        p.remaining -= dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(run_->particles, [](const Particle& p) { return p.remaining <= 0; });
    if (!run_->playing) return;

    double before = run_->elapsed;
    run_->elapsed += dt;
    if (emission_.enabled) {
        // Only the part of this step that lies inside the duration emits, for a system that does not loop.
        double emitting = main_.loop ? dt : std::max(0.0, std::min<double>(run_->elapsed, main_.duration) - before);
        run_->emitCarry += emission_.rateOverTime * emitting;
        // The tolerance keeps float frame lengths from losing a particle that is due.
        int whole = static_cast<int>(std::floor(run_->emitCarry + 1e-6));
        run_->emitCarry -= whole;
        Spawn(whole);
    }
    if (main_.loop) {
        if (main_.duration > 0) run_->elapsed = std::fmod(run_->elapsed, static_cast<double>(main_.duration));
    } else if (run_->elapsed >= main_.duration && run_->particles.empty()) {
        run_->playing = false;
        run_->elapsed = 0;
    }
}

}  // namespace engine
