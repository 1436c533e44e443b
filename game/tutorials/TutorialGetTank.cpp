/*
 * Drives a popup through two presses, with _boughtShown as its state. Show clears the flag, the
 * first NextStep sets it and swaps the class panel for the bought panel, and the second one hides
 * the popup. Show calls Init itself, so callers need no separate setup.
 */
#include "game/tutorials/TutorialGetTank.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interface/BasePopup.h"
#include "game/interface/ElementAnimator.h"

ENGINE_REGISTER_COMPONENT(TutorialGetTank)

void TutorialGetTank::Init() {
    if (initialized) return;
    initialized = true;
    animator = GetNode()->GetComponent<BasePopup>();
    for (IElementAnimator* part :
         {static_cast<IElementAnimator*>(animator.Get()), static_cast<IElementAnimator*>(tankBought.Get()),
          static_cast<IElementAnimator*>(tankClass.Get())}) {
        if (!part) continue;
        part->Init(false);
        part->InstantHide();
    }
}

void TutorialGetTank::Show(std::shared_ptr<const engine::Sprite> icon, const std::string& name) {
    Init();
    if (tankIcon) tankIcon->SetSprite(std::move(icon));
    if (tankName) tankName->SetText(name);
    // Reset here so that a popup shown again starts from its first step.
    _boughtShown = false;
    if (animator)
        animator->Show();
    else
        GetNode()->SetActive(true);
    if (tankClass) tankClass->Show();
}

void TutorialGetTank::NextStep() {
    if (_boughtShown) {
        Hide();
        return;
    }
    // Set before the class panel has finished hiding, so a press in the meantime closes the popup
    // instead of starting the swap twice.
    _boughtShown = true;
    const engine::Ref<BasePopup> bought = tankBought;
    if (!tankClass) {
        if (bought) bought->Show();
        return;
    }
    tankClass->Hide([bought] {
        if (bought) bought->Show();
    });
}

void TutorialGetTank::Hide() {
    if (OnStartHide) OnStartHide();
    if (animator)
        animator->Hide(nullptr);
    else
        GetNode()->SetActive(false);
}
