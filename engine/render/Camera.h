#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RunTimeState.h"
#include "engine/render/Ray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PixelBuffer;
class RenderTexture;

// What a camera does to its rectangle of the target before it draws. There is no sky: Skybox clears to the
// background colour as SolidColor does.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A rectangle from its lower-left corner: in [0, 1] of the target for Rect(), in pixels for PixelRect().
struct CameraRect {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const CameraRect&) const = default;
};

// A perspective camera. It looks along its node's +Z with +Y up (scale is ignored). Screen points are pixels from
// the bottom-left of its target (the screen, or its target texture) with z the signed depth along the view axis;
// viewport points are the same in [0, 1] of the camera's rectangle on the target. Rendering draws what it sees
// into its rectangle of the target (see docs/engine.md, Rendering).
class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    // The first enabled camera tagged "MainCamera", in the order cameras were enabled; none when there is none.
    static Camera* Main();
    // Enabled cameras on active nodes, by depth (lowest first), ties in the order they were enabled.
    static std::vector<Camera*> AllCameras();

    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return nearClip_; }
    void SetNearClipPlane(float distance) { nearClip_ = distance; }
    float FarClipPlane() const { return farClip_; }
    void SetFarClipPlane(float distance) { farClip_ = distance; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    const Color& BackgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }

    // The part of the target it draws into, in [0, 1] (the whole target by default); the part outside the target
    // is cut off.
    const CameraRect& Rect() const { return rect_; }
    void SetRect(const CameraRect& rect) { rect_ = rect; }
    // That part in pixels of the target, cut to the target.
    CameraRect PixelRect() const;

    // Width over height of its pixel rectangle, unless set by hand (until ResetAspect).
    float Aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0; }
    // Its pixel rectangle's size, rounded.
    int PixelWidth() const;
    int PixelHeight() const;

    // None renders to the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target_ = std::move(texture); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Inside the view volume between the clip planes; `layer` must be in the culling mask.
    bool SeesBox(const Vector3& min, const Vector3& max, int layer) const;

    // Renders once now into the target texture (or the screen), then applies the enabled image effects of this
    // node to its pixel rectangle.
    void Render();
    int RenderCount() const { return history_->renderCount; }
    int64_t LastRenderFrame() const { return history_->lastRenderFrame; }
    // Type names of the image effects applied by the last render, in component order.
    const std::vector<std::string>& LastRenderEffects() const { return history_->lastEffects; }

    // Camera-local (x right, y up, z forward) coordinates of a world point.
    Vector3 ToView(const Vector3& world) const;

private:
    void EngineEnable() final;
    void EngineDisable() final;
    void ApplyEffects(PixelBuffer& pixels);
    int TargetWidth() const;
    int TargetHeight() const;
    Vector3 FromView(const Vector3& view) const;
    float TanHalfFov() const;

    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    float depth_ = 0.0f;
    float aspectOverride_ = 0.0f;
    uint32_t cullingMask_ = 0xffffffffu;
    Color background_{0.19f, 0.30f, 0.47f, 0.0f};
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    CameraRect rect_;
    std::shared_ptr<RenderTexture> target_;
    struct History {
        int renderCount = 0;
        int64_t lastRenderFrame = -1;
        std::vector<std::string> lastEffects;
    };
    RunTimeState<History> history_;
};

}  // namespace engine
