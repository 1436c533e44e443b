#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"
#include "engine/ui/PointerHandlers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The hangar's orbit camera: it circles the tank around a pivot, turns while the player drags over the tank view,
// settles to a slow idle turn when let go, keeps out of walls, and glides to the preset views the shops ask for.
// Speeds are degrees per frame, so the idle turn follows the frame rate.
class HungarCamera : public engine::Component,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler,
                     public engine::ui::IDragHandler {
public:
    enum class CameraPositionType : int32_t {
        Center = 0,
        TopLeft = 1,
        TopRight = 2,
        MainGun = 3,
        Tower = 4,
        Track = 5,
        Armor = 6,
        Engine = 7,
        Top = 8,
        Right = 9,
    };

    struct CameraPositionParams {
        CameraPositionType Type = CameraPositionType::Center;
        engine::Vector3 CameraPosition;
        engine::Vector3 CameraRotation;
        engine::Vector3 PointPosition;
        engine::Vector3 PointRotation;
        // No turning in this view.
        bool LockRotation = false;
    };

    engine::Ref<engine::Node> RotatePoint;
    engine::Ref<engine::Node> CameraTransform;
    float Acceleration = 0.01f;
    float MaxSpeed = 20.0f;
    float RotateSpeed = 2.0f;
    float MinAngleX = -20.0f;
    float MaxAngleX = 20.0f;
    float DragKoef = 0.1f;
    float CameraSize = 0.2f;
    float MinDistance = 2.0f;
    std::vector<CameraPositionParams> CameraPositions;
    std::shared_ptr<const engine::Texture> ColorCorrection;

    // Moves the hangar camera that is up to that preset; nothing without one.
    static void MovePositionStatic(CameraPositionType type);
    static HungarCamera* Instance() { return _instantiate.Get(); }

    void MovePosition(CameraPositionType type);

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;

    void Start() override;
    void OnDestroy() override;

    const engine::Vector3& RotateVelocity() const { return *_rotateVelocity; }
    bool IsUse() const { return *_isUse; }
    const engine::Vector3& CameraBasePosition() const { return *_cameraBasePosition; }
    float CameraDistance() const { return *_cameraDistance; }
    // The preset in force; none before the first move.
    const std::optional<CameraPositionParams>& CurrentCameraPositionParams() const {
        return *_currentCameraPositionParams;
    }

private:
    void Update() override;
    bool RotationLocked() const;
    void ClampPitch();
    void CheckCollision();

    engine::RunTimeState<engine::Vector3> _rotateVelocity;
    engine::RunTimeState<bool> _isUse;
    engine::RunTimeState<float> _rotateVelositySign;
    engine::RunTimeState<float> _cameraDistance;
    engine::RunTimeState<engine::Vector3> _cameraBasePosition;
    engine::RunTimeState<engine::Sequence> _movePositionSequence;
    engine::RunTimeState<bool> _dragged;
    engine::RunTimeState<std::optional<CameraPositionParams>> _currentCameraPositionParams;

    static inline engine::Ref<HungarCamera> _instantiate;
};
