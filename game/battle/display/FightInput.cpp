/*
 * Turns a wanted stick direction, shot or click into pointer downs, moves and ups at the centre of
 * the matching control, found through the current battle display or by node name. The stick and
 * each weapon place use their own pointer id, so they can be held at the same time. Nothing is
 * remembered here: each call asks the event system whether its finger is down, and the stick and
 * fire calls answer with the state the control itself reports afterwards.
 */
#include "game/battle/display/FightInput.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/PersMove.h"
#include "game/battle/display/PersMoveField.h"
#include "game/battle/display/ShotButton.h"

#include <glm/geometric.hpp>

namespace {

// The link runs from the touch area to its stick, so the area is found by scanning every loaded
// field for the one that refers to this stick.
PersMoveField* FieldOf(PersMove* stick) {
    for (PersMoveField* field : engine::FindObjectsOfType<PersMoveField>())
        if (field->PersMove.Get() == stick) return field;
    return nullptr;
}

// The place's enum value is the offset: a place of value 1 presses with pointer 23. A negative
// value would run into the stick's pointer 21.
int FirePointerOf(Weapon::WeaponPlace place) {
    return FightInput::FirePointer + static_cast<int>(place);
}

}  // namespace

bool FightInput::SetStick(const engine::Vector2& direction) {
    FightUI::FightUI* display = FightUI::FightUI::instance.Get();
    PersMove* stick = display ? display->MoveControl.Get() : nullptr;
    PersMoveField* field = stick ? FieldOf(stick) : nullptr;
    engine::ui::RectTransform* area = field ? engine::ui::RectTransform::Find(*field->GetNode()) : nullptr;
    if (!area) return false;
    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    if (!events.IsPointerDown(StickPointer)) {
        const engine::Vector2 centre = area->ScreenCenter();
        events.Touch(StickPointer).Down(centre);
        // Past the drag threshold first, so that the drag has begun whatever the direction asked.
        const float threshold = static_cast<float>(events.PixelDragThreshold()) + 1.0f;
        events.Touch(StickPointer).Move(centre + engine::Vector2(threshold, threshold));
    }
    const engine::ui::PointerEventData* finger = events.GetPointer(StickPointer);
    if (!finger) return false;
    // The stick came up centred under the finger; its travel is in its own units, drawn at its scale.
    const float scale = stick->GetNode()->LossyScale().x;
    // Measured from the press point, not from the current position, so repeated calls don't add
    // up. With a maxDelta of 100, a scale of 0.5 and direction (1, 0), the finger ends 50 pixels
    // right of where it went down.
    const engine::Vector2 target = finger->pressPosition + direction * stick->maxDelta * scale;
    if (glm::length(target - finger->position) > 0.0f) events.Touch(StickPointer).Move(target);
    return stick->isUse();
}

void FightInput::ReleaseStick() {
    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    if (events.IsPointerDown(StickPointer)) events.Touch(StickPointer).Up();
}

bool FightInput::PressFire(Weapon::WeaponPlace place) {
    FightUI::FightUI* display = FightUI::FightUI::instance.Get();
    ShotButton* button = display ? display->ButtonOf(place) : nullptr;
    if (!button || !button->GetNode()->ActiveInHierarchy()) return false;
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Find(*button->GetNode());
    if (!rect) return false;
    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    // A finger left down by an earlier press is lifted first, so that the button sees a new press.
    if (events.IsPointerDown(FirePointerOf(place))) events.Touch(FirePointerOf(place)).Up();
    events.Touch(FirePointerOf(place)).Down(rect->ScreenCenter());
    return button->isPressed();
}

void FightInput::ReleaseFire(Weapon::WeaponPlace place) {
    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    if (events.IsPointerDown(FirePointerOf(place))) events.Touch(FirePointerOf(place)).Up();
}

bool FightInput::ClickButton(const std::string& name) {
    for (engine::ui::Button* button : engine::FindObjectsOfType<engine::ui::Button>()) {
        if (button->GetNode()->Name() != name || !button->Enabled() || !button->IsInteractable()) continue;
        return engine::ui::EventSystem::Get().ClickNode(button->GetNode());
    }
    return false;
}
