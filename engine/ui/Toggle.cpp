/*
 * Settles a switch's new value with its group before listeners hear of it, and joins or leaves the
 * group's list as the toggle is enabled or disabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

Toggle::Toggle(const Toggle& other) = default;

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ToggleGroup* group = group_.Get();
    if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // When the last one on is switched off in a group that forbids all off, this holds and the
        // toggle goes back on, so listeners get true.
        if (isOn_ || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            isOn_ = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetToggleGroup(ToggleGroup* group, bool remember) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
    // Disabling passes null without remembering, so group_ survives for OnEnable to register with
    // again.
    if (remember) group_.Reset(group);
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    SetToggleGroup(group_.Get(), false);
}

void Toggle::OnDisable() {
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

}  // namespace engine::ui
