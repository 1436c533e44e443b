/*
 * Runs an overlay with two separate animations: one sequence fades the whole panel, the other
 * scales the moving part and fades the zoom details. Init stores the two value callbacks, makes
 * the panel transparent and lets Show fade it in unzoomed. Update then calls Refresh each frame to
 * read the callbacks and place the moving part, either at its base or on the cursor. Because the
 * sequences are separate, a zoom change does not interrupt the panel's fade.
 */
#include "game/battle/display/BinocularsPanel.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/anim/UpdateMode.h"
#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/display/WeaponIcons.h"
#include "game/battle/world/weapons/Weapon.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(BinocularsPanel)

namespace {

constexpr float kShowSeconds = 0.3f;
constexpr float kZoomSeconds = 1.0f;

void SetAlpha(const engine::Ref<engine::ui::CanvasGroup>& group, float alpha) {
    if (group) group->SetAlpha(alpha);
}

void JoinFade(engine::Sequence& sequence, const engine::Ref<engine::ui::CanvasGroup>& group, float alpha) {
    if (group) sequence.Join(engine::UiTweens::Fade(group.Get(), alpha, kZoomSeconds));
}

}  // namespace

void BinocularsPanel::Init(std::function<float()> healthFraction, std::function<float()> remainingReload,
                           const Weapon* weapon, engine::Node* cursor) {
    health = std::move(healthFraction);
    reload = std::move(remainingReload);
    cursorTransform = engine::Ref<engine::Node>(cursor);
    if (reloadIcon) {
        reloadIcon->GetNode()->SetActive(weapon != nullptr);
        if (weapon) reloadIcon->SetSprite(WeaponIcons::Named(weapon->ButtonIcon));
    }
    if (movablePanel) {
        // Taken once: at a later level start the sight may be riding on the cursor, far from its base.
        if (!*_baseTaken) _basePosition = movablePanel->LocalPosition();
        _baseTaken = true;
        movablePanel->SetLocalScale(engine::Vector3(zoomSize));
    }
    SetAlpha(healthInfo, 0.0f);
    SetAlpha(reloadInfo, 0.0f);
    SetAlpha(mainCanvasGroup, 0.0f);
    // Marked zoomed so that the Show below settles the unzoomed state.
    _zoomActive = true;
    // Besides starting the fade-in, this fades zoomShadow to zero, the one group whose alpha is
    // not set directly above.
    Show(false);
    Refresh();
}

void BinocularsPanel::Show(bool zoom) {
    // Runs even when the zoom state is unchanged, which is how the panel returns after ForceHide.
    // At full alpha nothing is restarted.
    if (mainCanvasGroup && mainCanvasGroup->Alpha() < 1.0f) {
        showSequence->Kill();
        showSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this))
                           .Append(engine::UiTweens::Fade(mainCanvasGroup.Get(), 1.0f, kShowSeconds));
    }
    if (zoom == *_zoomActive) return;
    // A zoom change mid-animation goes on from where the values stand.
    zoomSequence->Kill();
    engine::Sequence sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    if (movablePanel)
        sequence.Join(engine::NodeTweens::Scale(movablePanel.Get(), zoom ? 1.0f : zoomSize, kZoomSeconds));
    const float alpha = zoom ? 1.0f : 0.0f;
    JoinFade(sequence, healthInfo, alpha);
    JoinFade(sequence, reloadInfo, alpha);
    JoinFade(sequence, zoomShadow, alpha);
    zoomSequence = sequence;
    // The flag flips at once, so the next Refresh puts the moving part at its new place while
    // scale and fades still have up to a second to run.
    _zoomActive = zoom;
}

void BinocularsPanel::Update() {
    Refresh();
}

void BinocularsPanel::Refresh() {
    // Tests the stored function itself, so an empty callback leaves the widgets as they are.
    if (*health) {
        const float fraction = (*health)();
        if (healthCount) healthCount->SetText(engine::text::FormatNumber(fraction, "P0"));
        if (healthFill) healthFill->SetFillAmount(fraction);
    }
    // Turns the remaining share into progress: 0.25 left fills 0.75 of the icon. Negative
    // remainders count as zero, so the fill never passes 1.
    if (*reload && reloadFill) reloadFill->SetFillAmount(1.0f - std::max(0.0f, (*reload)()));
    if (!movablePanel) return;
    if (*_zoomActive || !*cursorTransform)
        movablePanel->SetLocalPosition(*_basePosition);
    else
        movablePanel->SetLocalPosition((*cursorTransform)->LocalPosition());
}

void BinocularsPanel::ResetPosition() {
    // Holds only until the next Refresh if the panel is unzoomed and has a cursor, since that
    // places it on the cursor again.
    if (movablePanel) movablePanel->SetLocalPosition(*_basePosition);
}

void BinocularsPanel::ForceHide() {
    if (!mainCanvasGroup || mainCanvasGroup->Alpha() <= 0.0f) return;
    showSequence->Kill();
    // Fades from the alpha reached so far and leaves the zoom state alone. Real time lets the fade
    // finish even while game time stands still.
    showSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this))
                       .Append(engine::UiTweens::Fade(mainCanvasGroup.Get(), 0.0f, kShowSeconds))
                       .SetUpdateMode(engine::UpdateMode::RealTime);
}
