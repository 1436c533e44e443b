/*
 * Fires bursts at the nearest target in range while its map object is active. Each physics step
 * FixedUpdate runs down the shot timer and BurstStep the burst timer; when both are out and the
 * line of fire is clear, a Shot routine starts. Init has to set the squared radius and the owner
 * before the first step.
 */
#include "game/battle/world/vehicles/MachineGunTower.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

ENGINE_REGISTER_COMPONENT(MachineGunTower)

void MachineGunTower::Start() {
    Init();
}

void MachineGunTower::Init() {
    attackRadiusSqr = attackRadius * attackRadius;
    *_mapActiveObject = GetNode()->GetComponent<MapActiveObject>();
    nextShot = 0.0f;
    nextQueue = 0.0f;
    _currentQueue = queueCount;
}

// While time is stopped or the owner is inactive the timers stand still too, so a burst resumes
// where it left off.
bool MachineGunTower::Running() const {
    const MapActiveObject* owner = _mapActiveObject->Get();
    return engine::Time::TimeScale() != 0.0f && owner && owner->isActive();
}

void MachineGunTower::FixedUpdate() {
    if (!Running()) return;
    nextShot -= engine::Time::FixedDeltaTime();
    BurstStep();
}

void MachineGunTower::BurstStep() {
    // With queueCount 3, three shots go out reloadTime apart; the next step refills the count and
    // starts the queueDelay pause.
    if (_currentQueue <= 0) {
        _currentQueue = queueCount;
        nextQueue = queueDelay;
        return;
    }
    nextQueue -= engine::Time::FixedDeltaTime();
    if (nextShot > 0.0f || nextQueue > 0.0f || !gunPosition) return;
    const auto [target, position] = GetActiveNearestTarget();
    if (!target) return;
    const engine::Vector3 from = gunPosition->Position();
    engine::RaycastHit hit;
    // The first thing the ray meets must be the target itself, so an obstacle holds fire without
    // using up a shot.
    if (!engine::Physics::Raycast(from, position - from, hit, attackRadius) || hit.GetNode() != target) return;
    StartRoutine(Shot(position, fireDelay));
    nextShot = reloadTime;
    --_currentQueue;
}

std::pair<engine::Node*, engine::Vector3> MachineGunTower::GetActiveNearestTarget() const {
    engine::Node* best = nullptr;
    engine::Vector3 bestPosition{0.0f};
    // Starting from the squared radius drops targets out of range and saves a square root; a
    // target exactly on the edge still counts.
    float bestDistance = attackRadiusSqr;
    const engine::Vector3 here = GetNode()->Position();
    for (const auto& target : targets) {
        if (!target) continue;
        const engine::Vector3 position = target->position();
        const engine::Vector3 d = position - here;
        const float distance = glm::dot(d, d);
        if (distance <= bestDistance) {
            best = target->GetNode();
            bestPosition = position;
            bestDistance = distance;
        }
    }
    return {best, bestPosition};
}

// Each axis is drawn separately, so the scatter fills a cube whose corners lie about 1.73 times
// ScatterRange away.
engine::Vector3 MachineGunTower::GetScatterVector() {
    return {engine::Random::Range(-ScatterRange, ScatterRange), engine::Random::Range(-ScatterRange, ScatterRange),
            engine::Random::Range(-ScatterRange, ScatterRange)};
}

// The target is taken by value because the routine goes on after the caller's variables are gone.
engine::Routine MachineGunTower::Shot(engine::Vector3 target, float delay) {
    if (minDamage != maxDamage) (void)engine::Random::Range(minDamage, maxDamage);
    *_lastAim = target + GetScatterVector();
    ++*_shotsFired;
    co_await engine::WaitSeconds(delay);
}
