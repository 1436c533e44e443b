#pragma once

namespace engine::ui {

class RectTransform;

// What a rectangle asks for along one axis.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
    bool operator==(const LayoutSizes&) const = default;
};

// The sizes a rectangle's layout elements ask for, combined: the largest opinion of the enabled elements on its
// node, 0 when none has one. The preferred size is never below the minimum.
class LayoutUtility {
public:
    static LayoutSizes GetSizes(const RectTransform& rect, int axis);
    static float GetMinSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).min; }
    static float GetPreferredSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).preferred; }
    static float GetFlexibleSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).flexible; }
};

}  // namespace engine::ui
