#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelCollider.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class RigidBody;
}  // namespace engine
class BoneArrow;
class TankController;
class TankParamsManager;
class TankSoundManager;
class TankTrack;
class WeaponController;

// The driving model every tank moves by. Each physics step it reads the move input, pushes or brakes the body, turns
// the hull, aims both guns, scrolls the tracks and feeds the engine sound; for the player's tank it also smooths the
// turn and lays out the two ground arrows.
class TankPhysics : public engine::Component {
public:
    // The move input: x the turn (-1 left to +1 right), y the drive (-1 reverse to +1 forward).
    using GetMoveDirection = std::function<engine::Vector2()>;

    // ---- set in the template ----
    engine::Ref<engine::Node> rotatePoint;
    std::vector<engine::Ref<engine::WheelCollider>> wheels;
    engine::Ref<TankTrack> rightTrack;
    engine::Ref<TankTrack> leftTrack;
    engine::Ref<engine::Node> head;
    engine::Ref<BoneArrow> moveDirectionArrow;
    engine::Ref<BoneArrow> moveDirectionArrow2;
    engine::Ref<TankSoundManager> soundManager;

    static constexpr float _TRACKMOVEKOEF = 0.09519978f;
    static constexpr float BrakeTorque = 8000.0f;

    void Init(GetMoveDirection input, std::shared_ptr<TankParamsManager> paramsManager, bool isBot);
    void ResetDie();
    void DieExplosion();
    void StopWheels(bool stop);
    void HeadRotate();
    void MoveTracks(const engine::Vector2& input);
    void MoveToPoint(float seconds, const engine::Vector3& point);
    void RestoreVelocity(float factor);
    static engine::Quaternion RotateAround(const engine::Quaternion& rotation, float angle,
                                           const engine::Vector3& axis);

    // Steering toward a point while the timer runs; the border return of the tank controller writes both.
    float _moveToPointTimer = 0.0f;
    engine::Vector3 _moveToPointPosition{0.0f};

    bool WheelsStopped() const { return _wheelsStopped; }
    const engine::Vector3& MoveVelocity() const { return _moveVelocity; }
    float RotateDamping() const { return _rotateDamping; }
    bool Initialized() const { return _initialized; }

private:
    void FixedUpdate() override;
    // The input of this step after the point steering and, for the player's tank, the turn smoothing.
    engine::Vector2 ReadInput();
    void ShowArrows(const engine::Vector2& input);
    int GroundedFactor() const;
    void Drive(float drive, int grounded);
    void TurnHull(float turn, int grounded);
    bool Sniper() const;
    bool IsCurrentPlayer() const;
    engine::RigidBody* Body() const;

    GetMoveDirection _moveControll;
    engine::Ref<TankController> _tankController;
    engine::Ref<WeaponController> _weaponController;
    engine::Ref<engine::Node> _targetingTransform;
    std::shared_ptr<TankParamsManager> paramsManager;
    bool _wheelsStopped = false;
    engine::Vector3 _moveVelocity{0.0f};
    engine::Vector3 _gunAngle{0.0f};
    engine::Vector3 _restoreVelocity{0.0f};
    bool _isRestoreVelocity = false;
    bool _initialized = false;
    float _frameTime = 0.0f;
    bool _isBot = false;
    engine::WheelSpring _defaultWheelSpring;
    bool _defaultSpringGot = false;
    engine::Vector3 _headBasePosition{0.0f};
    float _rotateDamping = 0.0f;
};
