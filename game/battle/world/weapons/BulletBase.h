#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/TrailRenderer.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"
#include "game/battle/world/pools/ExplosionController.h"
#include "game/battle/world/weapons/Weapon.h"
#include "game/core/common/Constants.h"

#include <cstdint>
#include <string>

class BulletController;
class MapActiveObject;

// One pooled projectile: it flies in the physics steps, finds what it strikes by ray tests along each step, applies
// the hit by the side rule and ends in the explosion of its kind.
class BulletBase : public engine::Component {
public:
    std::string SoundName = "shot";
    ExplosionController::ExplosionType ExplosionType = ExplosionController::ExplosionType::Bullet;
    engine::Ref<engine::TrailRenderer> Trail;
    engine::Vector3 GravityAcceleration{0.0f};

    static constexpr float MuzzleTestDistance = 50.0f;
    static constexpr float FlightTime = 5.0f;
    static constexpr float GraviPush = 15000.0f;

    // True from a launch until the projectile and its trail are put away.
    bool isActive() const { return *_isActive; }

    virtual void Init(BulletController* controller);
    virtual void PhysicsStep();
    virtual void Hide();
    virtual void Launch(const engine::Vector3& start, const engine::Vector3& target, float damage,
                        DestroybleObject::Faction senderFaction, float explosionRange, float explosionForce,
                        float speed, DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot);
    virtual void Launch(const engine::Vector3& start, MapActiveObject* target, float damage,
                        DestroybleObject::Faction senderFaction, float explosionRange, float explosionForce,
                        float speed, DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot);
    virtual void LaunchInit(const engine::Vector3& start, float damage, DestroybleObject::Faction senderFaction,
                            float explosionRange, float explosionForce, float speed, DestroybleObject* sender,
                            Weapon::WeaponType weaponType, bool sniperShot);
    virtual void Hit(DestroybleObject* target, const engine::Vector3& point);

    // Whether a projectile of `sender` damages `target`: never between two Friends or two Enemies.
    static bool Damages(DestroybleObject::Faction target, DestroybleObject::Faction sender);
    // The map object whose health a hit on `struck` takes: a hit zone stands for its owner. None for anything else.
    static MapActiveObject* DamagedMapObject(DestroybleObject* struck);
    // The struck collider's damageable object, or none.
    static DestroybleObject* HitObject(const engine::Collider* collider);

    const engine::Vector3& velocity() const { return *_velocity; }
    float damage() const { return *_damage; }
    DestroybleObject* sender() const { return _sender->Get(); }
    Weapon::WeaponType weaponType() const { return *_weaponType; }
    bool sniperShot() const { return *_sniperShot; }
    float explosionRange() const { return *_explosionRange; }
    float explosionForce() const { return *_explosionForce; }
    DestroybleObject::Faction senderFaction() const { return *_senderFaction; }

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // Faces the target and sets the velocity; the common start of both launch forms.
    void Aim(const engine::Vector3& start, const engine::Vector3& target, float speed);
    void StoreLaunch(float damage, DestroybleObject::Faction senderFaction, float speed, DestroybleObject* sender,
                     Weapon::WeaponType weaponType);
    // The muzzle test: what lies within the first 50 units of the flight, the muzzle's own collider included.
    bool MuzzleHit(const engine::Vector3& start, engine::RaycastHit& hit) const;
    // A shield never stops the shots of the machine it covers.
    bool SendersShield(const engine::Collider* collider) const;
    static constexpr int32_t HitMaskPastShields = Constants::HIT_LAYER_MASK & ~(1 << Constants::FORSE_FIELD);
    void ShowExplosion(const engine::Vector3& point);

    engine::RunTimeState<float> _damage;
    engine::RunTimeState<float> _speed;
    engine::RunTimeState<DestroybleObject::Faction> _senderFaction;
    engine::RunTimeState<engine::Ref<DestroybleObject>> _sender;
    engine::RunTimeState<Weapon::WeaponType> _weaponType;
    engine::RunTimeState<float> _explosionRange;
    engine::RunTimeState<float> _explosionForce;
    engine::RunTimeState<bool> _sniperShot;
    engine::RunTimeState<engine::Vector3> _velocity;
    engine::RunTimeState<engine::Vector3> _nextPosition;
    engine::RunTimeState<engine::Ref<MapActiveObject>> _target;
    engine::RunTimeState<bool> _targetFollow;
    engine::RunTimeState<engine::Ref<BulletController>> _bulletController;
    engine::RunTimeState<bool> _firstMove;
    engine::RunTimeState<bool> _isActive;
    // Counts flights, so that the delayed trail clean-up of an earlier flight leaves a relaunched projectile alone.
    engine::RunTimeState<uint32_t> _flight;

private:
    void FixedUpdate() override;
    bool CheckStepHit();
    void MoveTrail(const engine::Vector3& position);
};
