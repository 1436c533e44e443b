/*
 * Keeps the list of toggles and enforces the one-on rule by calling back into them. A toggle that
 * goes on calls NotifyToggleOn, which switches the others off through their own setters; those may
 * ask AnyTogglesOn in turn and find the caller already on. These loops run over the copy that
 * Toggles makes, so a listener that registers or unregisters a toggle does not disturb them.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

ToggleGroup::ToggleGroup(const ToggleGroup& other) = default;

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::find(toggles_->begin(), toggles_->end(), &toggle) == toggles_->end()) toggles_->emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(*toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* t : Toggles()) {
        if (t == &toggle) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allowed = allowSwitchOff_;
    // Otherwise the last active toggle to go off would find none on and switch itself back on.
    allowSwitchOff_ = true;
    for (Toggle* t : Toggles()) {
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff_ = allowed;
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : Toggles())
        if (t->IsOn()) on.push_back(t);
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& t : *toggles_)
        if (t && t->IsOn()) return t.Get();
    return nullptr;
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : *toggles_)
        if (t) out.push_back(t.Get());
    return out;
}

void ToggleGroup::EnsureValidState() {
    auto toggles = Toggles();
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles.empty()) {
        toggles.front()->SetIsOn(true);
        // Called again here because Set skips the group while the group or the toggle is inactive.
        NotifyToggleOn(*toggles.front());
    }
    auto on = ActiveToggles();
    // The first registered one that is on wins: if B and C are on among A, B, C, only C goes off.
    for (size_t i = 1; i < on.size(); ++i)
        on[i]->SetIsOn(false);
}

}  // namespace engine::ui
