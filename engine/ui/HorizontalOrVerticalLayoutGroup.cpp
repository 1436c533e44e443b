/*
 * Works out the room a row or column of children needs, then shares the real size out among them.
 * CalcAlongAxis stores the totals of an axis, padding included, and SetChildrenAlongAxis reads
 * them back, so the measuring has to run before the placing. Both get a child's wishes from
 * GetChildSizes, and both treat an axis as across the line when it is not the one isVertical
 * names.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(size_t index, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    // An uncontrolled child asks for the size it has, as minimum and preferred alike. Force
    // expansion below can still give it a larger slot, in which it is aligned.
    if (!controlSize_[axis]) {
        min = preferred = RectChildren()[index]->SizeDelta()[axis];
        flexible = 0.0f;
    } else {
        const LayoutSizes& sizes = ChildSizes(index, axis);
        min = sizes.min;
        preferred = sizes.preferred;
        flexible = sizes.flexible;
    }
    if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    bool acrossLine = isVertical != (axis == 1);
    for (size_t i = 0; i < RectChildren().size(); ++i) {
        float min, preferred, flexible;
        GetChildSizes(i, axis, min, preferred, flexible);
        if (acrossLine) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!acrossLine && !RectChildren().empty()) {
        // The loop added one spacing too many. With padding 4, spacing 5 and children of 10 and 20
        // the sum is 4 + 15 + 25 = 44, corrected to 39.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps the preferred total from falling below the minimum, so the difference
    // SetChildrenAlongAxis divides by is not negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = OwnRect().GetRect().Size()[axis];
    float alignment = GetAlignmentOnAxis(axis);
    bool acrossLine = isVertical != (axis == 1);
    float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    if (acrossLine) {
        float innerSize = size - padding;
        for (size_t i = 0; i < RectChildren().size(); ++i) {
            RectTransform* child = RectChildren()[i];
            float min, preferred, flexible;
            GetChildSizes(i, axis, min, preferred, flexible);
            // In a size of 100 with padding 10, a child with minimum 20 and preferred 50 gets 50,
            // or 90 when it is flexible.
            float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (controlSize_[axis])
                SetChildAlongAxis(*child, axis, start, required);
            else
                SetChildAlongAxis(*child, axis, start + (required - child->SizeDelta()[axis]) * alignment);
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float flexibleMultiplier = 0.0f;
    // Size 300 with a preferred total of 200 and a flexible total of 4 gives a multiplier of 25
    // per unit of flexibility. With no flexibility the whole line is shifted by the alignment
    // instead.
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
        else if (GetTotalFlexibleSize(axis) > 0.0f)
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // With a minimum total of 100, a preferred total of 200 and size 150 the factor is 0.5,
    // halfway between a child's two sizes. Equal totals would divide by zero, so they skip this.
    float minMaxLerp = 0.0f;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp =
            Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (size_t i = 0; i < RectChildren().size(); ++i) {
        RectTransform* child = RectChildren()[i];
        float min, preferred, flexible;
        GetChildSizes(i, axis, min, preferred, flexible);
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize_[axis])
            SetChildAlongAxis(*child, axis, pos, childSize);
        else
            SetChildAlongAxis(*child, axis, pos + (childSize - child->SizeDelta()[axis]) * alignment);
        pos += childSize + spacing_;
    }
}

}  // namespace engine::ui
