#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/weapons/Weapon.h"
#include "game/core/sound/SoundName.h"

#include <cstdint>
#include <vector>

// The turret of a building, a building part or a vehicle: it finds the nearest visible opponent of its owner's side,
// turns its gun parts towards it and fires bursts through the projectile pools.
class ShootingEnemy : public engine::Component {
public:
    // One shot as it leaves the muzzle; what the projectile pools are handed.
    struct TurretShot {
        Weapon::WeaponType weaponType = Weapon::WeaponType::Machingun;
        engine::Vector3 start{0.0f};
        engine::Vector3 target{0.0f};
        float damage = 0.0f;
        DestroybleObject::Faction faction = DestroybleObject::Faction::None;
        float speed = 300.0f;
        engine::Ref<MapActiveObject> sender;
    };

    bool OnlyTargetCheck = false;
    float AttackRadius = 100.0f;
    float ReloadTime = 0.2f;
    float FireDelay = 0.1f;
    int32_t QueueCount = 3;
    float QueueDelay = 2.0f;
    float MinDamage = 1.0f;
    float MaxDamage = 2.0f;
    engine::Ref<engine::Node> GunPosition;
    Weapon::WeaponType WeaponType = Weapon::WeaponType::Machingun;
    float TargetCheckDelay = 1.0f;
    std::vector<engine::Ref<engine::Node>> GunRotate;
    std::vector<engine::Vector3> GunRotateMax{{360.0f, 360.0f, 0.0f}};
    std::vector<engine::Vector3> GunRotateMin{{-360.0f, -360.0f, 0.0f}};
    float GunFireAngle = 90.0f;
    float GunRotateSpeed = 60.000004f;
    float Scatter = 0.03f;
    std::vector<SoundName> ShootSounds;

    void Init();
    MapActiveObject* Target() const { return _target->Get(); }
    bool HasTarget() const { return Target() != nullptr; }
    MapActiveObject* GetTarget() const;
    void RotateTo(const engine::Vector3& position, float speed);

    // Shots launched so far and the latest, for whoever watches the turret.
    int32_t ShotsFired() const { return *_shotsFired; }
    const TurretShot& LastShot() const { return *_lastShot; }

    void FixedUpdate() override;

private:
    engine::Routine TargetCheck();
    engine::Routine Shot();
    // Hands the shot to the projectile pools.
    void Launch(const TurretShot& shot);

    engine::RunTimeState<engine::Ref<MapActiveObject>> _myMapActiveObject;
    engine::RunTimeState<engine::Ref<MapActiveObject>> _target;
    float _minCos = 0.0f;
    float _reloadTime = 0.0f;
    float _queueDelay = 0.0f;
    int32_t _queueCount = 0;
    float _shotDelay = 0.0f;
    bool _shooting = false;
    bool _initialized = false;
    engine::RunTimeState<int32_t> _shotsFired;
    engine::RunTimeState<TurretShot> _lastShot;
};
