#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine::ui {

class ToggleGroup;

// An on/off switch; a click flips it. In a group, switching one on switches the others off, and a group that does
// not allow all off keeps the last one on (its change event still runs, with true). A toggle belongs to its group's
// list only while it is active and enabled.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other);

    WidgetEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group) { SetToggleGroup(group, true); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void SetToggleGroup(ToggleGroup* group, bool remember);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
