#include "engine/render/Camera.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct CameraRegistry : EngineService {
    std::vector<Camera*> enabled;  // in the order they were enabled
};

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

Camera* Camera::Main() {
    for (Camera* c : Registry().enabled)
        if (c->GetNode()->CompareTag(MainCameraTag)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> all = Registry().enabled;
    std::stable_sort(all.begin(), all.end(), [](Camera* a, Camera* b) { return a->depth_ < b->depth_; });
    return all;
}

void Camera::OnEnable() {
    Registry().enabled.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Registry().enabled, this);
}

void Camera::SetFieldOfView(float degrees) {
    fieldOfView_ = Mathf::Clamp(degrees, 1e-5f, 179.0f);
}

int Camera::PixelWidth() const {
    return target_ ? target_->width : Screen::Width();
}

int Camera::PixelHeight() const {
    return target_ ? target_->height : Screen::Height();
}

float Camera::Aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    int h = PixelHeight();
    return h > 0 ? static_cast<float>(PixelWidth()) / h : 1.0f;
}

float Camera::TanHalfFov() const {
    return std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
}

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
    return {0.5f + 0.5f * v.x / (w * t * Aspect()), 0.5f + 0.5f * v.y / (w * t), v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float t = TanHalfFov();
    float z = viewport.z;
    return FromView({(viewport.x * 2 - 1) * z * t * Aspect(), (viewport.y * 2 - 1) * z * t, z});
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * PixelWidth(), viewport.y * PixelHeight(), viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    float t = TanHalfFov();
    Vector3 dirView{(viewport.x * 2 - 1) * t * Aspect(), (viewport.y * 2 - 1) * t, 1.0f};
    Vector3 direction = GetNode()->Rotation() * dirView;
    return Ray(FromView(dirView * nearClip_), direction);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

bool Camera::SeesBox(const Vector3& min, const Vector3& max, int layer) const {
    if (layer < 0 || layer > 31 || !(cullingMask_ & (1u << layer))) return false;
    float ty = TanHalfFov();
    float tx = ty * Aspect();
    Vector3 corners[8];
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
    ++renderCount_;
    lastRenderFrame_ = Time::FrameCount();
    lastEffects_.clear();
    for (ImageEffect* effect : GetNode()->GetComponents<ImageEffect>())
        if (effect->IsActiveAndEnabled() && effect->Applies()) {
            effect->NoteApplied();
            lastEffects_.push_back(effect->Type().name);
        }
    if (target_) {
        DrawTestPattern(target_->MutablePixels());
        target_->NoteRendered();
    }
}

void Camera::DrawTestPattern(PixelBuffer& out) const {
    DrawTestPattern(out, background_);
}

void Camera::DrawTestPattern(PixelBuffer& out, const Color& background) {
    Color32 full = Color32::From({background.r, background.g, background.b, 1.0f});
    Color32 dim = Color32::From({background.r * 0.75f, background.g * 0.75f, background.b * 0.75f, 1.0f});
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.Set(x, y, ((x / 32 + y / 32) % 2 == 0) ? full : dim);
}

}  // namespace engine
