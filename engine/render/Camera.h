#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PixelBuffer;
class RenderTexture;

// A perspective camera. It looks along its node's +Z with +Y up (scale is ignored). Screen points are pixels from
// the bottom-left of its target (the screen, or its target texture) with z the signed depth along the view axis;
// viewport points are the same in [0, 1]. Headless, rendering draws a test pattern in the background colour into
// the target and is counted.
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

    // Width over height of the target, unless set by hand (until ResetAspect).
    float Aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0; }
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

    // Renders once now into the target texture (or the screen), with the enabled image effects of this node.
    void Render();
    int RenderCount() const { return renderCount_; }
    int64_t LastRenderFrame() const { return lastRenderFrame_; }
    // Type names of the image effects applied by the last render, in component order.
    const std::vector<std::string>& LastRenderEffects() const { return lastEffects_; }

    // What this camera draws headless: its background colour in a checkerboard of full and three-quarter
    // brightness, 32-pixel squares from the bottom-left, so that a picture of it is plainly a picture.
    void DrawTestPattern(PixelBuffer& out) const;
    static void DrawTestPattern(PixelBuffer& out, const Color& background);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera-local (x right, y up, z forward) coordinates of a world point.
    Vector3 ToView(const Vector3& world) const;
    Vector3 FromView(const Vector3& view) const;
    float TanHalfFov() const;

    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    float depth_ = 0.0f;
    float aspectOverride_ = 0.0f;
    uint32_t cullingMask_ = 0xffffffffu;
    Color background_{0.19f, 0.30f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> target_;
    int renderCount_ = 0;
    int64_t lastRenderFrame_ = -1;
    std::vector<std::string> lastEffects_;
};

}  // namespace engine
