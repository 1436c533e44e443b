#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/tank/TankPhysics.h"
#include "game/core/common/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class NavObstacle;
}  // namespace engine
class TankParamsManager;
class TankSkinController;
class Timer;
class WeaponController;
class WorldBorder;

// The tank as a damageable map object: its preparation for a match and after every respawn, its damage rules,
// death, pick-ups, the battle area's borders, fall and ram damage, the flipped tank, smoke and fire.
class TankController : public MapActiveObject {
public:
    TankController() = default;
    TankController(const TankController& other);
    TankController& operator=(const TankController&) = delete;

    // Raised with the health fraction after every hit and health pick-up; replaced on every Init.
    Event<float> OnHealthChange;

    // ---- set in the template ----
    engine::Ref<engine::Node> CameraPosition;
    engine::Ref<engine::Node> CameraRotatePoint;
    engine::Ref<engine::Node> TargettingTransform;
    engine::Ref<engine::Node> FrontRaycast;
    engine::Ref<engine::ParticleSystem> smoke;
    engine::Ref<engine::ParticleSystem> fire;
    engine::Ref<TankPhysics> tankPhysics;
    engine::Ref<::WeaponController> weaponController;
    engine::Ref<TankSkinController> tankSkin;

    bool grounded = false;
    float tankRevertTimer = 0.0f;
    bool isBot = false;

    static constexpr float FlipDamageDelay = 1.5f;

    void Init(const ::PlayerParams& playerParams, const std::vector<int32_t>& technologies,
              TankPhysics::GetMoveDirection controlInput, bool isBot, float healthCoef, float damageCoef);

    void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction, const std::string& hitSound,
             DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot);
    void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction, DestroybleObject* sender,
             Weapon::WeaponType weaponType, bool sniperShot) override;
    void Die(DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) override;
    bool IsVisible() override;

    // The main gun's pivot: the binocular view looks along it.
    engine::Node* BinocularsTransform() const;
    // Caps the speed at 3 and stops the spin.
    void RespSetToZeroForce();
    engine::Routine ReturnFromBorder();

    const std::shared_ptr<TankParamsManager>& ParamsManager() const { return tankParamsManager; }
    float RawHealth() const { return _health; }

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;

private:
    void FixedUpdate() override;
    void UpdateSmokeAndFire();
    void Collect(class CollectableItem& item);
    void EnterBorder(WorldBorder& border);
    // A hit of the tank on itself after a hard impact.
    void ImpactHit(float damage, const engine::Vector3& point, const engine::Vector3& direction,
                   DestroybleObject* sender, Weapon::WeaponType weaponType);
    bool IsCurrentPlayer() const { return Type == ObjectType::CurrentPlayer; }

    engine::Ref<WorldBorder> returnFromBorder;
    engine::Ref<WorldBorder> leaveBorder;
    engine::RoutineHandle _returnRoutine;
    std::shared_ptr<TankParamsManager> tankParamsManager;
    engine::Ref<engine::NavObstacle> obstacle;
    bool _obstacleLooked = false;
    std::shared_ptr<Timer> _respawnCalmTimer;
};
