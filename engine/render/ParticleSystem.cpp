#include "engine/render/ParticleSystem.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    std::vector<ParticleSystem*> systems;
    if (withChildren) systems = GetNode()->GetComponentsInChildren<ParticleSystem>(false);
    // A system asked directly is reached even on an inactive node.
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.insert(systems.begin(), this);
    for (ParticleSystem* ps : systems)
        f(*ps);
}

void ParticleSystem::OnEnable() {
    if (main_.playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (!ps.playing_) {
            ps.playing_ = true;
            ps.elapsed_ = 0;
            ps.emitCarry_ = 0;
        }
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.playing_ = false;
        ps.elapsed_ = 0;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.lifetimes_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.lifetimes_.clear(); });
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    int room = std::max(0, main_.maxParticles - ParticleCount());
    int n = std::clamp(count, 0, room);
    lifetimes_.insert(lifetimes_.end(), static_cast<size_t>(n), main_.startLifetime);
    emittedTotal_ += n;
}

void ParticleSystem::Update() {
    float dt = Time::DeltaTime() * main_.simulationSpeed;
    if (dt <= 0) return;
    for (float& life : lifetimes_)
        life -= dt;
    std::erase_if(lifetimes_, [](float life) { return life <= 0; });
    if (!playing_) return;

    double before = elapsed_;
    elapsed_ += dt;
    if (emission_.enabled) {
        // Only the part of this step that lies inside the duration emits, for a system that does not loop.
        double emitting = main_.loop ? dt : std::max(0.0, std::min<double>(elapsed_, main_.duration) - before);
        emitCarry_ += emission_.rateOverTime * emitting;
        // The tolerance keeps float frame lengths from losing a particle that is due.
        int whole = static_cast<int>(std::floor(emitCarry_ + 1e-6));
        emitCarry_ -= whole;
        Spawn(whole);
    }
    if (main_.loop) {
        if (main_.duration > 0) elapsed_ = std::fmod(elapsed_, static_cast<double>(main_.duration));
    } else if (elapsed_ >= main_.duration && lifetimes_.empty()) {
        playing_ = false;
        elapsed_ = 0;
    }
}

}  // namespace engine
