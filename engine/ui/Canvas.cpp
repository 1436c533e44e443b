/*
 * Fits a root overlay canvas to the screen and finds the root above a nested one. SetRenderMode,
 * SetScaleFactor and EngineEnable end in Refresh, which does nothing unless the canvas is active,
 * in overlay mode and topmost. Refresh takes the scale from an enabled CanvasScaler on the same
 * node, if there is one, and then sets the rectangle, scale, rotation and position. Disabled
 * canvases are skipped on the way up, so switching one on or off can change the root of those
 * below it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Node.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypeInfo.h"

namespace engine::ui {

namespace {

Canvas* EnabledCanvasOn(const Node& node) {
    // The static_cast checks nothing, so the isCanvas flag has to be tested first.
    for (const auto& c : node.Components())
        if (UiTypeInfo::Of(*c).isCanvas && c->Enabled()) return static_cast<Canvas*>(c.get());
    return nullptr;
}

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    Refresh();
}

bool Canvas::IsRootCanvas() const {
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (EnabledCanvasOn(*n)) return false;
    return true;
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk does not stop at the first canvas: each later match is higher up, so the last one
    // found is the root.
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (Canvas* c = EnabledCanvasOn(*n)) root = c;
    return root;
}

float Canvas::ScaleFactor() const {
    return RootCanvas()->scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    // A factor of zero or less is ignored and the old one stays.
    if (factor <= 0.0f) return;
    scaleFactor_ = factor;
    Refresh();
}

void Canvas::Refresh() {
    if (!IsActiveAndEnabled() || renderMode_ != RenderMode::ScreenSpaceOverlay || !IsRootCanvas()) return;
    Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    if (auto* scaler = GetNode()->GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
        scaleFactor_ = scaler->ComputeScaleFactor(screen);
    float scale = scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;

    Node& node = *GetNode();
    RectTransform& rect = RectTransform::Of(node);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // A 1920 × 1080 screen at scale 2 gives a 960 × 540 rectangle, which the local scale below
    // brings back to the full screen.
    rect.SetSizeDelta(screen / scale);

    // The pose is set in world terms: an overlay ignores whatever its node hangs under.
    Vector3 parentScale = node.Parent() ? node.Parent()->LossyScale() : Vec3::One;
    // Dividing cancels the parent's scale: a parent at 2 and a wanted scale of 1 give 0.5 locally.
    // A parent scale of zero cannot be cancelled, so the wanted scale is used as it is.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    Vector3 localScale(divide(scale, parentScale.x), divide(scale, parentScale.y), divide(scale, parentScale.z));
    if (node.LocalScale() != localScale) node.SetLocalScale(localScale);
    if (Quat::Angle(node.Rotation(), Quat::Identity()) > 1e-3f) node.SetRotation(Quat::Identity());
    Vector3 centre(screen * 0.5f, 0.0f);
    if (Vec3::Distance(node.Position(), centre) > 1e-4f) node.SetPosition(centre);
}

void Canvas::ForceUpdateCanvases() {
    // The canvases take their sizes first, so the layouts are rebuilt against the current screen.
    UiSystem::Get().RefreshCanvases();
    LayoutRebuilder::RebuildAll();
}

void Canvas::EngineEnable() {
    UiSystem::Get().AddCanvas(*this);
    Refresh();
}

void Canvas::EngineDisable() {
    if (auto* ui = UiSystem::Find()) ui->RemoveCanvas(*this);
}

}  // namespace engine::ui
