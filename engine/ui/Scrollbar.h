#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine::ui {

// The position (0 to 1) and handle size (0 to 1) of a scroll view along one axis. A scroll view it is linked to
// keeps both up to date and follows its value.
class Scrollbar : public Selectable {
public:
    Scrollbar() = default;
    Scrollbar(const Scrollbar&) = default;

    WidgetEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float Size() const { return size_; }
    void SetSize(float v) { size_ = Mathf::Clamp01(v); }

private:
    void Set(float v, bool notify) {
        v = Mathf::Clamp01(v);
        if (v == value_) return;
        value_ = v;
        if (notify) onValueChanged.Invoke(value_);
    }

    float value_ = 0.0f;
    float size_ = 0.2f;
};

}  // namespace engine::ui
