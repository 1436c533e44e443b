/*
 * Runs a pooled projectile from launch to explosion. Both Launch forms set the velocity through
 * Aim and then enter LaunchInit, which stores the shot, tests the space ahead of the muzzle and
 * either hits at once or starts the flight. Each physics step moves the projectile and casts a ray
 * along the step; whatever is struck ends up in Hit, which applies damage, shows the explosion and
 * calls Hide. _isActive gates the steps and hits, and _flight ties a delayed clean-up to the
 * launch it belongs to.
 */
#include "game/battle/world/weapons/BulletBase.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/text/NumberFormat.h"
#include "game/battle/display/TargetDamage.h"
#include "game/battle/match/GameController.h"
#include "game/battle/world/mapobjects/DestroyblePart.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/pools/BulletController.h"
#include "game/battle/world/weapons/ForceField.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Utils.h"

#include <glm/glm.hpp>

ENGINE_REGISTER_COMPONENT(BulletBase)

namespace {

engine::Vector3 UnitOrZero(const engine::Vector3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : engine::Vector3(0.0f);
}

bool IsCurrentPlayer(const DestroybleObject* sender) {
    return sender && sender->Type == DestroybleObject::ObjectType::CurrentPlayer;
}

void Count(GameStatsCounter::StatType type, float value) {
    if (GameController::GameStatsCounter) GameController::GameStatsCounter->Add(type, value);
}

}  // namespace

// Only the two same-side pairs are exempt; a target or sender of another faction, such as None,
// always passes.
bool BulletBase::Damages(DestroybleObject::Faction target, DestroybleObject::Faction sender) {
    using F = DestroybleObject::Faction;
    return !((target == F::Friend && sender == F::Friend) || (target == F::Enemy && sender == F::Enemy));
}

// The nearest component up the parent chain wins. Scenery without one gives null, which Hit
// accepts as a strike that damages nothing.
DestroybleObject* BulletBase::HitObject(const engine::Collider* collider) {
    if (!collider) return nullptr;
    // A machine's colliders sit on its parts (hull, turret); the damageable object is the one that owns them.
    for (engine::Node* node = collider->GetNode(); node; node = node->Parent())
        if (auto* object = node->GetComponent<DestroybleObject>()) return object;
    return nullptr;
}

void BulletBase::Init(BulletController* controller) {
    _bulletController = engine::Ref<BulletController>(controller);
    if (Trail) {
        Trail->GetNode()->SetActive(false);
        // Under the shared parent the trail no longer moves or disappears with the projectile, so
        // MoveTrail has to carry it along by hand.
        if (controller && controller->ParticleParent) Trail->GetNode()->SetParent(controller->ParticleParent.Get());
    }
}

void BulletBase::Aim(const engine::Vector3& start, const engine::Vector3& target, float speed) {
    const engine::Vector3 direction = UnitOrZero(target - start);
    // When start and target coincide there is no direction: the node keeps its facing and the
    // velocity becomes zero.
    if (direction != engine::Vector3(0.0f)) GetNode()->SetForward(direction);
    _velocity = direction * speed;
}

void BulletBase::Launch(const engine::Vector3& start, const engine::Vector3& target, float damage,
                        DestroybleObject::Faction senderFaction, float explosionRange, float explosionForce,
                        float speed, DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) {
    // _target may still hold the object of an earlier homing flight; this flag keeps PhysicsStep
    // from following it.
    _targetFollow = false;
    // Aim has to run before LaunchInit, whose muzzle test reads the velocity.
    Aim(start, target, speed);
    LaunchInit(start, damage, senderFaction, explosionRange, explosionForce, speed, sender, weaponType, sniperShot);
}

void BulletBase::Launch(const engine::Vector3& start, MapActiveObject* target, float damage,
                        DestroybleObject::Faction senderFaction, float explosionRange, float explosionForce,
                        float speed, DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) {
    _targetFollow = true;
    _target = engine::Ref<MapActiveObject>(target);
    // Without a target the shot aims at its own start, so it gets no velocity and PhysicsStep
    // leaves it to GravityAcceleration.
    Aim(start, target ? target->center() : start, speed);
    LaunchInit(start, damage, senderFaction, explosionRange, explosionForce, speed, sender, weaponType, sniperShot);
}

void BulletBase::StoreLaunch(float damage, DestroybleObject::Faction senderFaction, float speed,
                             DestroybleObject* sender, Weapon::WeaponType weaponType) {
    _sender = engine::Ref<DestroybleObject>(sender);
    _weaponType = weaponType;
    _speed = speed;
    _damage = damage;
    _senderFaction = senderFaction;
    // Must be set before the muzzle test, since Hit returns at once for an inactive projectile.
    _isActive = true;
    // A new number makes any clean-up still pending from the previous flight void.
    ++*_flight;
}

bool BulletBase::MuzzleHit(const engine::Vector3& start, engine::RaycastHit& hit) const {
    const engine::Vector3 direction = UnitOrZero(*_velocity);
    if (direction == engine::Vector3(0.0f)) return false;
    if (!Utils::TCPRaycast(start, direction, hit, MuzzleTestDistance, Constants::HIT_LAYER_MASK)) return false;
    // The sender's own shield encloses its muzzle; look again past the shields.
    if (!SendersShield(hit.collider.Get())) return true;
    return Utils::TCPRaycast(start, direction, hit, MuzzleTestDistance, HitMaskPastShields);
}

// Looks for the shield on the collider's own node only, and answers false without a collider or a
// sender.
bool BulletBase::SendersShield(const engine::Collider* collider) const {
    const DestroybleObject* sender = _sender->Get();
    if (!collider || !sender) return false;
    const auto* shield = collider->GetNode()->GetComponent<ForceField>();
    return shield && shield->Covers(sender->GetNode());
}

void BulletBase::LaunchInit(const engine::Vector3& start, float damage, DestroybleObject::Faction senderFaction,
                            float explosionRange, float explosionForce, float speed, DestroybleObject* sender,
                            Weapon::WeaponType weaponType, bool sniperShot) {
    // The time limit of the previous flight may still be pending and would cut this one short.
    CancelInvoke("Hide");
    StoreLaunch(damage, senderFaction, speed, sender, weaponType);
    _explosionRange = explosionRange;
    _explosionForce = explosionForce;
    _sniperShot = sniperShot;
    if (IsCurrentPlayer(sender)) Count(GameStatsCounter::StatType::ShootCount, 1.0f);

    engine::RaycastHit hit;
    // Anything within the muzzle distance is struck in the moment of firing; the projectile is
    // then never placed at the start or shown.
    if (MuzzleHit(start, hit)) {
        Hit(HitObject(hit.collider.Get()), hit.point);
        return;
    }
    Invoke(
        "Hide", [this] { Hide(); }, FlightTime);
    GetNode()->SetPosition(start);
    if (*_velocity != engine::Vector3(0.0f)) GetNode()->SetForward(UnitOrZero(*_velocity));
    if (Trail) {
        // Old trail points are dropped, or the new flight would begin with the streak of the last
        // one.
        Trail->Clear();
        Trail->GetNode()->SetPosition(start);
        Trail->GetNode()->SetActive(true);
    }
    GetNode()->SetActive(true);
    _firstMove = true;
}

void BulletBase::FixedUpdate() {
    if (*_isActive) PhysicsStep();
}

void BulletBase::PhysicsStep() {
    // The first step only brings the trail to the projectile, which therefore stays at the muzzle
    // for one step.
    if (*_firstMove) {
        _firstMove = false;
        MoveTrail(GetNode()->Position());
        return;
    }
    const float dt = engine::Time::FixedDeltaTime();
    // A homing shot turns to the target's centre in each step at constant speed, without gravity.
    // Should the target reference become empty, the shot flies on with its last velocity and
    // gravity takes over.
    if (*_targetFollow && *_target)
        _velocity = UnitOrZero((*_target)->center() - GetNode()->Position()) * *_speed;
    else
        _velocity = *_velocity + GravityAcceleration * dt;
    _nextPosition = GetNode()->Position() + *_velocity * dt;
    if (CheckStepHit()) return;
    GetNode()->SetPosition(*_nextPosition);
    MoveTrail(*_nextPosition);
}

// Tests the whole path of the step, not just its end: at speed 200 and a step of 0.02 s the
// projectile covers 4 units and could otherwise jump over a thin collider. A step of no length is
// skipped, which also avoids dividing by zero.
bool BulletBase::CheckStepHit() {
    const engine::Vector3 from = GetNode()->Position();
    const engine::Vector3 step = *_nextPosition - from;
    const float distance = glm::length(step);
    if (distance <= 0.0f) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, step / distance, distance, Constants::HIT_LAYER_MASK, hit)) return false;
    // If the sender's own shield was struck, the ray is repeated without the shield layer; with
    // nothing else in the way the step is free.
    if (SendersShield(hit.collider.Get()) &&
        !engine::Physics::Raycast(from, step / distance, distance, HitMaskPastShields, hit))
        return false;
    Hit(HitObject(hit.collider.Get()), hit.point);
    return true;
}

void BulletBase::MoveTrail(const engine::Vector3& position) {
    if (Trail) Trail->GetNode()->SetPosition(position);
}

void BulletBase::OnCollisionEnter(const engine::Collision& collision) {
    // A collision without contact points falls back to the projectile's own position.
    const engine::Vector3 point = collision.contacts.empty() ? GetNode()->Position() : collision.contacts.front().point;
    Hit(HitObject(collision.collider), point);
}

void BulletBase::OnTriggerEnter(engine::Collider& other) {
    // Checks just the trigger's own node, not its parents, and ignores triggers without a
    // damageable object. No contact point is available here, so the centre of the bounds stands
    // in.
    if (auto* object = other.GetNode()->GetComponent<DestroybleObject>()) Hit(object, other.Bounds().center);
}

MapActiveObject* BulletBase::DamagedMapObject(DestroybleObject* struck) {
    // A hit zone is resolved to its owner; one without an owner gives null, as does a null
    // argument.
    if (auto* part = dynamic_cast<DestroyblePart*>(struck))
        return dynamic_cast<MapActiveObject*>(part->TargetObject.Get());
    return dynamic_cast<MapActiveObject*>(struck);
}

void BulletBase::Hit(DestroybleObject* target, const engine::Vector3& point) {
    if (!*_isActive) return;
    DestroybleObject* sender = _sender->Get();
    if (target) {
        if (Damages(target->faction(), *_senderFaction)) {
            float damage = *_damage;
            if (ExplosionType == ExplosionController::ExplosionType::AirstrikeSmoke) {
                // The smoke marker itself does a token 0.5, while ShowExplosion below still passes
                // on the full _damage.
                damage = 0.5f;
            } else if (IsCurrentPlayer(sender)) {
                Count(GameStatsCounter::StatType::HitCount, 1.0f);
                if (*_sniperShot) Count(GameStatsCounter::StatType::SniperDamage, *_damage);
                MapActiveObject* damaged = DamagedMapObject(target);
                // Health is read before the damage is applied, so the killing shot still shows its
                // number and a wreck at zero health shows none.
                if (damaged && damaged->health() > 0.0f)
                    TargetDamage::Show(engine::text::FormatNumber(*_damage, "F0"), point, *_sniperShot ? 2.0f : 1.0f);
            }
            target->Hit(damage, point, *_velocity, sender, *_weaponType, *_sniperShot);
        }
        // The push is outside the side rule, so it moves friendly objects too. It depends on
        // damage and direction, not on speed: a damage of 2 gives a force of 30000.
        if (ExplosionType == ExplosionController::ExplosionType::GraviExplosion)
            if (engine::RigidBody* body = target->rigidbody())
                body->AddForceAtPosition(UnitOrZero(*_velocity) * *_damage * GraviPush, point);
    }
    // Reached for every strike, including scenery and objects of the sender's side.
    ShowExplosion(point);
    MoveTrail(point);
    Hide();
}

void BulletBase::ShowExplosion(const engine::Vector3& point) {
    ExplosionController::Show(ExplosionType, point, *_damage, *_senderFaction, *_explosionRange, *_explosionForce,
                              _sender->Get(), *_weaponType);
}

// The projectile vanishes at once, but its trail gets twice its own time to fade: a trail time of
// 0.5 s means one second. isActive() stays true until then.
void BulletBase::Hide() {
    GetNode()->SetActive(false);
    const float trailTime = Trail ? Trail->Time() : 0.0f;
    const uint32_t flight = *_flight;
    engine::Tweens::DelayedCall(
        engine::Ref<engine::Object>(this), 2.0f * trailTime,
        [this, flight] {
            // If flight 7 is cleaned up after the projectile has been launched as flight 8, the
            // numbers differ and the new flight keeps its trail and active state.
            if (*_flight != flight) return;
            if (Trail) Trail->GetNode()->SetActive(false);
            _isActive = false;
        },
        true);
}
