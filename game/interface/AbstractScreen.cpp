/*
 * Implements showing and hiding for screens, handing the work to an animator when the object has
 * one and switching the node otherwise. Init must run before GetSceneName gives a name, and it
 * also prepares the animator before the initial hide uses it. Going back is left to
 * ScreenController.
 */
#include "game/interface/AbstractScreen.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/interface/ScreenController.h"

namespace Korvalde::UI {

IElementAnimator* AbstractScreen::Animator() {
    if (!_animator) {
        // A failed lookup is not remembered, so an animator added later is still found.
        if (auto* animator = GetNode()->GetComponent<IElementAnimator>())
            _animator.Reset(dynamic_cast<engine::Component*>(animator));
    }
    return dynamic_cast<IElementAnimator*>(_animator.Get());
}

void AbstractScreen::Init() {
    engine::Scene* scene = GetNode()->GetScene();
    _sceneName = scene ? scene->Name() : std::string();
    if (IElementAnimator* animator = Animator()) animator->Init(ShowNextAfterAnimation);
    if (HideScreenAtInit) InstantHide();
}

void AbstractScreen::Show(const ScreenArgs& /*args*/) {
    if (IElementAnimator* animator = Animator())
        animator->Show();
    else
        InstantShow();
}

void AbstractScreen::Return() {
    // An animated return goes through the virtual Show with empty arguments, so overrides run then
    // too.
    if (InstantShowAtReturn)
        InstantShow();
    else
        Show(ScreenArgs{});
}

void AbstractScreen::Hide(std::function<void()> onHideCallback) {
    if (IElementAnimator* animator = Animator()) {
        animator->Hide(std::move(onHideCallback));
        return;
    }
    InstantHide();
    // Without an animation to wait for, the callback runs at once, after the node is off.
    if (onHideCallback) onHideCallback();
}

void AbstractScreen::InstantShow() {
    // The node is switched on even when an animator exists, before the animator is told to show.
    GetNode()->SetActive(true);
    if (IElementAnimator* animator = Animator()) animator->InstantShow();
}

void AbstractScreen::InstantHide() {
    if (IElementAnimator* animator = Animator())
        animator->InstantHide();
    else
        GetNode()->SetActive(false);
}

void AbstractScreen::OnBackPressed() {
    ScreenController::GoBack();
}

}  // namespace Korvalde::UI
