/*
 * Runs a turret in two loops that meet in _target. The TargetCheck routine refreshes the target
 * about once per TargetCheckDelay, while FixedUpdate counts the timers down, turns the gun parts
 * and starts Shot when the gun bears. Shot waits out the fire delay, launches, and rearms the
 * reload timer and burst counter that FixedUpdate reads. Init has to run first, because
 * FixedUpdate does nothing until _initialized is set.
 */
#include "game/battle/world/vehicles/ShootingEnemy.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/pools/BulletController.h"
#include "game/battle/world/weapons/WeaponList.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Utils.h"
#include "game/core/sound/SoundManager.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(ShootingEnemy)

void ShootingEnemy::Init() {
    _myMapActiveObject = GetNode()->GetComponent<MapActiveObject>();
    // The half-angle in degrees is turned into a cosine once, so the aim test needs no
    // trigonometry: 60 gives 0.5, the default 90 gives about 0.
    _minCos = std::cos(GunFireAngle * engine::Mathf::PI / 180.0f);
    _shotDelay = FireDelay;
    _shooting = false;
    // A repeated Init would otherwise leave two target searches running. It also drops a Shot
    // caught in its delay, which is why _shooting is cleared by hand: that Shot can no longer do
    // it.
    StopAllRoutines();
    StartRoutine(TargetCheck());
    _initialized = true;
}

engine::Routine ShootingEnemy::TargetCheck() {
    // Drawn once per routine, so turrets set up together drift apart instead of all casting their
    // rays in the same step.
    const float period = TargetCheckDelay * engine::Random::Range(1.0f, 1.05f);
    co_await engine::WaitSeconds(period);
    while (true) {
        if (*_myMapActiveObject && (*_myMapActiveObject)->isActive()) *_target = GetTarget();
        co_await engine::WaitSeconds(period);
    }
}

MapActiveObject* ShootingEnemy::GetTarget() const {
    MapActiveObject* owner = _myMapActiveObject->Get();
    if (!owner) return nullptr;
    static const std::vector<engine::Ref<MapActiveObject>> none;
    const auto& candidates = owner->faction() == DestroybleObject::Faction::Friend  ? WorldController::PlayerTargets
                             : owner->faction() == DestroybleObject::Faction::Enemy ? WorldController::EnemyTargets
                                                                                    : none;
    MapActiveObject* best = nullptr;
    float bestDistance = AttackRadius;
    const engine::Vector3 from = owner->center();
    for (const auto& candidate : candidates) {
        if (!candidate || !candidate->isActive()) continue;
        const engine::Vector3 v = candidate->center() - from;
        if (glm::length(v) >= AttackRadius) continue;
        engine::RaycastHit hit;
        bool found = engine::Physics::Raycast(from, v, AttackRadius, Constants::TARGET_LAYER_MASK, hit);
        // A ray that starts inside the owner's own colliders sees nothing; try again from just outside them.
        if (!found)
            found = engine::Physics::Raycast(from + glm::normalize(v) * 5.0f, v, AttackRadius,
                                             Constants::TARGET_LAYER_MASK, hit);
        // The collider hit must belong to this candidate; a hit on anything else rules it out.
        // Distance is measured to the surface struck, and after the second ray from the shifted
        // start, so it reads 5 units less.
        if (found && candidate->HasCollider(hit.collider.Get()) && hit.distance < bestDistance) {
            best = candidate.Get();
            bestDistance = hit.distance;
        }
    }
    return best;
}

void ShootingEnemy::FixedUpdate() {
    MapActiveObject* owner = _myMapActiveObject->Get();
    if (!_initialized || OnlyTargetCheck || !owner || !owner->isActive() || owner->PowerOff()) return;
    const float step = engine::Time::FixedDeltaTime();
    // Both timers also run without a target and may go far below zero, so an idle turret has no
    // wait left over from its last shot.
    _reloadTime -= step;
    _queueDelay -= step;
    MapActiveObject* target = Target();
    if (_shooting || !target) return;
    RotateTo(target->center(), GunRotateSpeed * step);
    if (_reloadTime > 0.0f || _queueDelay > 0.0f) return;
    // An empty burst is refilled here and pays QueueDelay before its first shot. The counter
    // starts at 0, so the very first burst waits too.
    if (_queueCount <= 0) {
        _queueDelay = QueueDelay;
        _queueCount = QueueCount;
        return;
    }
    if (!GunPosition) return;
    const engine::Vector3 v = target->center() - GunPosition->Position();
    const float along = glm::dot(v, GunPosition->Forward());
    // The projection's length, not its sign: a target straight behind the muzzle passes as well.
    if (glm::length(v) > 0.0f && std::abs(along) / glm::length(v) > _minCos) StartRoutine(Shot());
}

// Holds _shooting for its whole run so that FixedUpdate starts no second shot. The owner is
// checked again after the wait, since it may have gone meanwhile; reload and burst are charged
// even then. With the defaults, shots of a burst are about 0.1 + 0.2 = 0.3 seconds apart.
engine::Routine ShootingEnemy::Shot() {
    _shooting = true;
    co_await engine::WaitSeconds(_shotDelay);
    MapActiveObject* owner = _myMapActiveObject->Get();
    if (owner && owner->isActive() && GunPosition) {
        TurretShot shot;
        shot.weaponType = WeaponType;
        shot.start = GunPosition->Position();
        const engine::Vector3 scatter(engine::Random::Range(-Scatter, Scatter),
                                      engine::Random::Range(-Scatter, Scatter),
                                      engine::Random::Range(-Scatter, Scatter));
        // The shot follows the muzzle, not the target's position. Scatter grows with range: 0.03
        // at radius 100 shifts the end point by up to 3 units per axis.
        shot.target = shot.start + (GunPosition->Forward() + scatter) * AttackRadius;
        shot.damage = engine::Random::Range(MinDamage, MaxDamage);
        shot.faction = owner->faction();
        shot.sender = owner;
        Launch(shot);
        Korvalde::SoundManager::Play(ShootSounds, owner->center(), false);
    }
    _reloadTime = ReloadTime;
    --_queueCount;
    _shooting = false;
}

void ShootingEnemy::Launch(const TurretShot& shot) {
    *_lastShot = shot;
    ++*_shotsFired;
    // A kind missing from the catalogue has nothing to launch; the shot still counts towards the burst.
    const auto& weapons = WeaponList::Items();
    const auto entry = weapons.find(shot.weaponType);
    if (entry == weapons.end()) return;
    const Weapon& weapon = entry->second;
    BulletController::Launch(weapon.BulletsType, shot.start, shot.target, shot.damage, shot.faction,
                             weapon.ExplosionRange, weapon.ExplosionForce, shot.speed, shot.sender.Get(),
                             Weapon::WeaponType::None, false);
}

void ShootingEnemy::RotateTo(const engine::Vector3& position, float speed) {
    for (size_t i = 0; i < GunRotate.size(); ++i) {
        engine::Node* part = GunRotate[i].Get();
        if (!part) continue;
        const engine::Vector3 up = part->Parent() ? part->Parent()->Up() : engine::Vec3::Up;
        const engine::Vector3 d = position - part->Position();
        if (glm::length(d) <= 0.0f) continue;
        const engine::Quaternion desired = engine::Quat::LookRotation(d, up);
        // The speed is the largest turn for this one call, and zero or less snaps straight to the
        // target.
        part->SetRotation(speed > 0.0f ? engine::Quat::RotateTowards(part->Rotation(), desired, speed) : desired);
        engine::Vector3 angles = Utils::NormolizedAngle(part->LocalEulerAngles());
        // A part without an entry in both limit lists turns unlimited. The default entry covers
        // the first part and pins its z angle to 0.
        if (i < GunRotateMin.size() && i < GunRotateMax.size())
            angles = glm::clamp(angles, GunRotateMin[i], GunRotateMax[i]);
        part->SetLocalEulerAngles(angles);
    }
}
