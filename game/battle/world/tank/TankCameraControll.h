#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

#include <functional>
#include <vector>

namespace engine {
class Camera;
}  // namespace engine
class AutoTargetController;
class TankController;

// The third-person camera of the player's tank: it follows the tank's camera point with a damped position, pulls in
// when scenery blocks the view, turns with the tank (also upside down) and holds its pitch; the binoculars view looks
// along the main gun. Drags on its touch area only reset the aim assistant.
class TankCameraControll : public engine::Component,
                           public engine::ui::IBeginDragHandler,
                           public engine::ui::IDragHandler,
                           public engine::ui::IEndDragHandler {
public:
    // A curve of the template: straight lines between keys (x, value), flat beyond the ends.
    struct Curve {
        std::vector<engine::Vector2> keys;
        float Evaluate(float x) const;
    };

    static constexpr float _AUTOFOLLOWSPEED = 30.000002f;
    static constexpr float _RETURN_DELAY = 1.5f;
    static constexpr int _DRAGMASSCOUNT = 5;
    static constexpr float _CAMERABASEZOOM = 60.0f;

    // ---- set in the template ----
    float SensetiveInputKoef = 300.0f;
    float MAX_X = 25.0f;
    float MIN_X = -30.0f;
    float AUTO_TARGET_ANGLE = 10.0f;
    float MAX_DRAG_SPEED = 20.0f;
    bool AutoTargetDisable = false;
    float DragIncrementKoef = 0.0f;
    // The field-of-view factor by zoom factor.
    Curve ZoomCurva{{{1.0f, 1.0f}, {3.0f, 1.0f / 3.0f}}};

    void Init(TankController* mechController, AutoTargetController* autoTargetController, engine::Node* cameraTransform,
              std::function<void(bool)> onZoomChange);
    void Reset();
    void ZoomAction();
    void CorrectCameraByShootingButton(const engine::Vector2& correction);
    // The first thing a ray along the node's forward meets within 1000, else the point 1000 ahead.
    static engine::Vector3 GetTargetPoint(const engine::Node* node);

    float CameraZoom() const { return _cameraZoom; }
    void SetCameraZoom(float value);
    bool ZoomIsActive() const { return zoomIsActive; }
    void SetZoomIsActive(bool value);
    engine::Node* CameraTransform() const { return _currentCamera.Get(); }
    engine::Node* CameraRotate() const { return _cameraRotation.Get(); }
    engine::Camera* Camera() const { return _camera.Get(); }
    engine::Vector3 forward() const;
    engine::Vector3 targetPoint() const { return GetTargetPoint(_currentCamera.Get()); }
    bool LockReturn() const { return _lockReturn; }
    void SetLockReturn(bool value);
    const engine::Vector3& CameraDragVector() const { return _currentDragVector; }
    bool isUse() const { return _isUse; }
    bool OneFrameUse() const { return _oneFrameUse; }
    bool Initialized() const { return _initialized; }

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

private:
    void FixedUpdate() override;
    void KillZoom();
    engine::Routine UnlockAutoTarget();

    bool zoomIsActive = false;
    bool _lockReturn = false;
    engine::Ref<engine::Node> _cameraTransform;
    engine::Ref<engine::Node> _cameraRotation;
    engine::Ref<engine::Node> _currentCamera;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<TankController> _mechController;
    engine::Ref<engine::Node> _followTarget;
    engine::Vector3 _followSpeed{0.0f};
    engine::Vector3 _cameraBasePosition{0.0f};
    float _cameraDistance = 0.0f;
    engine::Ref<AutoTargetController> _autoTargetController;
    engine::Vector3 _currentDragVector{0.0f};
    bool _dragged = false;
    engine::Vector3 _followPosition{0.0f};
    float _freezAngle = 0.0f;
    float _cameraZoom = 1.0f;
    float _returnTimer = 0.0f;
    bool _lockAutoTarget = false;
    bool _targetIsUp = true;
    float _targetMiss = 0.0f;
    bool _initialized = false;
    engine::Sequence _zoomSequence;
    std::function<void(bool)> onZoomChange;
    bool _isUse = false;
    bool _oneFrameUse = false;
};
