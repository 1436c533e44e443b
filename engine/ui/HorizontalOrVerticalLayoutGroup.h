#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in a row or a column with spacing between them. Controlling a child's size means sizing it from what it
// asks for (between its minimum and preferred size when there is too little room, plus a share of the surplus by
// flexibility); otherwise a child keeps its size. Forcing expansion gives every child a flexibility of at least 1,
// so the surplus is shared out. Across the line a child fills the inner size when it is flexible, else it takes its
// preferred size, aligned by the child alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float v) {
        spacing_ = v;
        MarkDirty();
    }
    bool ChildForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool v) {
        forceExpand_[0] = v;
        MarkDirty();
    }
    bool ChildForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool v) {
        forceExpand_[1] = v;
        MarkDirty();
    }
    bool ChildControlWidth() const { return controlSize_[0]; }
    void SetChildControlWidth(bool v) {
        controlSize_[0] = v;
        MarkDirty();
    }
    bool ChildControlHeight() const { return controlSize_[1]; }
    void SetChildControlHeight(bool v) {
        controlSize_[1] = v;
        MarkDirty();
    }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(size_t index, int axis, float& min, float& preferred, float& flexible) const;

    float spacing_ = 0.0f;
    bool forceExpand_[2] = {true, true};
    bool controlSize_[2] = {true, true};
};

}  // namespace engine::ui
