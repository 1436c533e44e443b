/*
 * Fires a weapon through two callbacks given to Init, one that reads the reload and one that
 * shoots. A press shoots at once if the last reload read was ready; otherwise the press is
 * remembered and FixedUpdate shoots when the reload runs out. Before Init the button takes no
 * physics steps and, by default, no presses.
 */
#include "game/battle/display/ShotButton.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"

ENGINE_REGISTER_COMPONENT(ShotButton)

void ShotButton::Init(GetDelayAction getDelayAction, std::function<void()> shootAction,
                      std::shared_ptr<const engine::Sprite> actionIcon) {
    _GetDelay = std::move(getDelayAction);
    _Shoot = std::move(shootAction);
    if (Icon) {
        Icon->GetNode()->SetActive(actionIcon != nullptr);
        if (actionIcon) Icon->SetSprite(std::move(actionIcon));
    }
    if (Shadow) Shadow->GetNode()->SetActive(ShowReload);
    // A press held over from before Init does not carry on into the new callbacks.
    _isPressed = false;
    _initialized = true;
    Interactable = true;
}

void ShotButton::FixedUpdate() {
    if (!*_initialized) return;
    // The reload is read before the firing test, so a shot made by a press since the last step is
    // already counted if it started a reload.
    if (*_GetDelay) delay = (*_GetDelay)();
    if (Shadow && ShowReload) Shadow->SetFillAmount(delay);
    if (delay <= 0.0f && _isPressed) Shoot();
}

void ShotButton::OnPointerDown(engine::ui::PointerEventData& /*eventData*/) {
    if (!Interactable) return;
    _isPressed = true;
    if (delay <= 0.0f) Shoot();
}

void ShotButton::OnPointerUp(engine::ui::PointerEventData& /*eventData*/) {
    if (!Interactable) return;
    _isPressed = false;
}

void ShotButton::Shoot() const {
    if (*_Shoot) (*_Shoot)();
}
