#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in cells of one size, filled row by row (or column by column) from a start corner. Without a constraint
// as many columns fit as the width allows; a fixed column or row count sets that axis instead. The block of used
// cells is aligned inside the padding by the child alignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) {
        startCorner_ = c;
        MarkDirty();
    }
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) {
        startAxis_ = a;
        MarkDirty();
    }
    const Vector2& CellSize() const { return cellSize_; }
    void SetCellSize(const Vector2& v) {
        cellSize_ = v;
        MarkDirty();
    }
    const Vector2& Spacing() const { return spacing_; }
    void SetSpacing(const Vector2& v) {
        spacing_ = v;
        MarkDirty();
    }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c) {
        constraint_ = c;
        MarkDirty();
    }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) {
        constraintCount_ = n < 1 ? 1 : n;
        MarkDirty();
    }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{0.0f, 0.0f};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine::ui
