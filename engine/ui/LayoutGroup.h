#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/TextAnchor.h"

#include <cstdint>
#include <vector>

namespace engine::ui {

class RectTransform;

// Padding inside a layout group, in whole units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// Arranges the active child rectangles of its node: it anchors each at the parent's top-left and sets its size and
// position, widths first, then heights. Layouts are checked at the end of every frame and rebuilt when their inputs
// differ from what the last rebuild left (the group's settings and size, which children take part, and each child's
// pivot, anchors, size delta and the sizes it asks for); a child moved by other code keeps its place until then.
// LayoutRebuilder rebuilds at once.
// As a layout element, a group asks for the room its children need.
class LayoutGroup : public Component, public ILayoutElement {
public:
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& padding) {
        padding_ = padding;
        MarkDirty();
    }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) {
        childAlignment_ = a;
        MarkDirty();
    }

    // Collect the children and what they ask for along the axis; subclasses add their sums.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }

    // The children laid out in the current pass, in child order, and what each asked for along an axis when the
    // pass measured that axis.
    const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }
    const LayoutSizes& ChildSizes(size_t child, int axis) const { return childSizes_[axis][child]; }
    // Whether the inputs of this axis differ from those the last rebuild left (always after a settings change or
    // enabling).
    bool InputsChanged(int axis) const;
    // Takes note of the inputs as a rebuild leaves them.
    void RememberInputs();

    void OnEnable() override;
    void OnDisable() override;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    RectTransform& OwnRect() const;
    void MarkDirty() { dirty_ = true; }
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetAlignmentOnAxis(int axis) const;
    // Where content of this size (padding excluded) starts along the axis, by the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places the child `pos` from the top (vertical) or left (horizontal) padding edge with this size.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    // The same, keeping the child's own size along the axis.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    void MeasureChildren(int axis);

    std::vector<RectTransform*> rectChildren_;
    std::vector<LayoutSizes> childSizes_[2];
    Vector2 totalMin_{0, 0}, totalPreferred_{0, 0}, totalFlexible_{0, 0};
    struct Inputs {
        std::vector<float> values;
        std::vector<int32_t> children;
        bool operator==(const Inputs&) const = default;
    };
    Inputs CurrentInputs(int axis) const;

    Inputs lastInputs_[2];
    bool dirty_ = true;
};

}  // namespace engine::ui
