/*
 * Projects points between world, viewport and screen, tests boxes against the view, and renders
 * the scene with its image effects. The conversions go through view space, where z is the depth
 * ahead of the camera, and share the field of view, the aspect and the pixel rectangle, so a
 * change to one of these moves them all together. Render draws into the target texture or, without
 * one, the shared screen buffers, then runs the node's effects over the camera's part of the
 * picture. Enabled cameras are listed in a registry that belongs to the current runtime.
 */
#include "engine/render/Camera.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct CameraRegistry : EngineService {
    std::vector<Camera*> enabled;  // in the order they were enabled
};

// The registry is made on first use, so each runtime has its own list of cameras.
CameraRegistry& Registry() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<CameraRegistry>()) return *s;
    return rt.AddService(std::make_unique<CameraRegistry>());
}

// A point in the camera's own plane (depth 0) has no finite projection; a tiny positive depth keeps the result
// finite and on the side it would have just in front of the camera.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-7f;
    if (std::fabs(z) >= kTiny) return z;
    return z < 0 ? -kTiny : kTiny;
}
}  // namespace

// Among several enabled cameras with the tag, the one enabled first wins; depth plays no part.
Camera* Camera::Main() {
    for (Camera* c : Registry().enabled)
        if (c->GetNode()->CompareTag(MainCameraTag)) return c;
    return nullptr;
}

// Returns a sorted copy, so enabling or disabling cameras does not disturb a caller's loop. The
// stable sort keeps cameras of equal depth in the order they were enabled.
std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> all = Registry().enabled;
    std::stable_sort(all.begin(), all.end(), [](Camera* a, Camera* b) { return a->depth_ < b->depth_; });
    return all;
}

void Camera::EngineEnable() {
    Registry().enabled.push_back(this);
}

void Camera::EngineDisable() {
    std::erase(Registry().enabled, this);
}

void Camera::SetFieldOfView(float degrees) {
    // The lower bound keeps the tangent above 0, which WorldToViewportPoint divides by; the upper
    // one stays clear of 180 degrees, where it grows without limit.
    fieldOfView_ = Mathf::Clamp(degrees, 1e-5f, 179.0f);
}

int Camera::TargetWidth() const {
    return target_ ? target_->width : Screen::Width();
}

int Camera::TargetHeight() const {
    return target_ ? target_->height : Screen::Height();
}

// The edges are clamped, not the size: x -0.25 with width 0.5 on a target 800 wide leaves 0 to
// 0.25, which is 200 pixels. A rectangle wholly outside gets size 0.
CameraRect Camera::PixelRect() const {
    float x0 = Mathf::Clamp01(rect_.x), y0 = Mathf::Clamp01(rect_.y);
    float x1 = Mathf::Clamp01(rect_.x + rect_.width), y1 = Mathf::Clamp01(rect_.y + rect_.height);
    float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().width));
}

int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    CameraRect r = PixelRect();
    // A rectangle without height counts as square, which avoids dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::TanHalfFov() const {
    return std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
}

// Undoes the node's position and rotation only; its scale has no effect on the view.
Vector3 Camera::ToView(const Vector3& world) const {
    const Node* n = GetNode();
    return glm::inverse(n->Rotation()) * (world - n->Position());
}

Vector3 Camera::FromView(const Vector3& view) const {
    const Node* n = GetNode();
    return n->Position() + n->Rotation() * view;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 v = ToView(world);
    float w = SafeDepth(v.z);
    float t = TanHalfFov();
    // With a 90 degree field of view (t = 1) and aspect 1, view point (1, 0, 2) lands at (0.75,
    // 0.5). The z returned is the true depth, not the adjusted one, so ViewportToWorldPoint can
    // use it to go back.
    return {0.5f + 0.5f * v.x / (w * t * Aspect()), 0.5f + 0.5f * v.y / (w * t), v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float t = TanHalfFov();
    float z = viewport.z;
    // The reverse of WorldToViewportPoint: with t and aspect 1, (0.75, 0.5) at depth 2 gives x =
    // 0.5 * 2 = 1 again.
    return FromView({(viewport.x * 2 - 1) * z * t * Aspect(), (viewport.y * 2 - 1) * z * t, z});
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    CameraRect r = PixelRect();
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    CameraRect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    float t = TanHalfFov();
    // The direction has depth 1, so multiplying it by nearClip_ below gives the point on the near
    // plane where the ray starts.
    Vector3 dirView{(viewport.x * 2 - 1) * t * Aspect(), (viewport.y * 2 - 1) * t, 1.0f};
    Vector3 direction = GetNode()->Rotation() * dirView;
    return Ray(FromView(dirView * nearClip_), direction);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// Errs towards visible: a box near a corner of the view can pass although no part of it shows, but
// one that reaches into the view is not rejected.
bool Camera::SeesBox(const Vector3& min, const Vector3& max, int layer) const {
    // The range check comes first because shifting by a negative count or by 32 and more is
    // undefined.
    if (layer < 0 || layer > 31 || !(cullingMask_ & (1u << layer))) return false;
    float ty = TanHalfFov();
    float tx = ty * Aspect();
    Vector3 corners[8];
    // Bits 0, 1 and 2 of i choose max or min for x, y and z: corner 5 (binary 101) is max.x,
    // min.y, max.z.
    for (int i = 0; i < 8; ++i)
        corners[i] = ToView({(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z});
    // The box is hidden when all its corners lie outside one and the same side of the view volume.
    auto allOutside = [&](auto outside) { return std::all_of(std::begin(corners), std::end(corners), outside); };
    if (allOutside([&](const Vector3& c) { return c.z < nearClip_; })) return false;
    if (allOutside([&](const Vector3& c) { return c.z > farClip_; })) return false;
    if (allOutside([&](const Vector3& c) { return c.x < -c.z * tx; })) return false;
    if (allOutside([&](const Vector3& c) { return c.x > c.z * tx; })) return false;
    if (allOutside([&](const Vector3& c) { return c.y < -c.z * ty; })) return false;
    if (allOutside([&](const Vector3& c) { return c.y > c.z * ty; })) return false;
    return true;
}

void Camera::Render() {
    ++history_->renderCount;
    history_->lastRenderFrame = Time::FrameCount();
    PixelBuffer& color = target_ ? target_->MutablePixels() : ScreenBuffer::Color();
    std::vector<float>& depth = target_ ? target_->DepthBuffer() : ScreenBuffer::Depth();
    SceneRenderer::Draw(*this, color, depth);
    // Effects need the finished drawing, and the target is told it was rendered only once they are
    // done.
    ApplyEffects(color);
    if (target_) target_->NoteRendered();
}

void Camera::ApplyEffects(PixelBuffer& pixels) {
    // Cleared even when no effect applies, so the list describes the latest render alone.
    history_->lastEffects.clear();
    std::vector<ImageEffect*> effects;
    for (ImageEffect* effect : GetNode()->GetComponents<ImageEffect>())
        if (effect->IsActiveAndEnabled() && effect->Applies()) {
            effect->NoteApplied();
            history_->lastEffects.push_back(effect->Type().name);
            // Collected in component order, which is the order they run in; each works on what the
            // one before it left.
            effects.push_back(effect);
        }
    if (effects.empty()) return;
    // An effect sees only this camera's rectangle: the whole target in place, else a copy of the rectangle.
    PixelSpan span = SceneRenderer::CoveredPixels(*this, pixels);
    if (span.x0 == 0 && span.y0 == 0 && span.x1 == pixels.Width() && span.y1 == pixels.Height()) {
        for (ImageEffect* effect : effects)
            effect->Apply(pixels);
        return;
    }
    // A camera that covers no pixels has nothing to copy. Its effects are still noted above as
    // applied.
    if (span.x0 >= span.x1 || span.y0 >= span.y1) return;
    PixelBuffer part(span.x1 - span.x0, span.y1 - span.y0);
    const size_t rowBytes = static_cast<size_t>(part.Width()) * 4;
    // Finds a pixel's first byte at four bytes per pixel: in a buffer 10 wide, (2, 1) starts at
    // (10 + 2) * 4 = 48.
    auto rowOf = [](PixelBuffer& b, int x, int y) {
        return b.Bytes().data() + (static_cast<size_t>(y) * b.Width() + x) * 4;
    };
    for (int y = 0; y < part.Height(); ++y)
        std::copy_n(rowOf(pixels, span.x0, span.y0 + y), rowBytes, rowOf(part, 0, y));
    for (ImageEffect* effect : effects)
        effect->Apply(part);
    if (part.Width() != span.x1 - span.x0 || part.Height() != span.y1 - span.y0) return;  // an effect resized it
    for (int y = 0; y < part.Height(); ++y)
        std::copy_n(rowOf(part, 0, y), rowBytes, rowOf(pixels, span.x0, span.y0 + y));
}

}  // namespace engine
