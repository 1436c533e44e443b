/*
 * Lays children out in a grid of equal cells in the four steps of a layout pass. The two Calculate
 * methods report the space needed from the child count and constraint, SetLayoutHorizontal gives
 * the children their size, and SetLayoutVertical places them on both axes. The widths must be
 * settled before the vertical steps, because the flexible mode derives its column count from the
 * group's actual width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::ui {

namespace {

// Rounds up; the sizing pass allows a little slack so that an exact fit is not counted one too many.
int CeilDiv(int count, int per) {
    // 7 children at 3 per line give 2.333 - 0.001, rounded up to 3; 6 at 3 give 1.999, rounded up
    // to 2.
    return static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(per) - 0.001f));
}

int CeilOf(int count, int per) {
    return static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(per)));
}

// How many cells of this pitch fit in the length; at least one.
int CellsThatFit(float length, float padding, float cell, float spacing) {
    // A pitch of zero or less would divide by zero or give a negative count, so the number of
    // cells is treated as unlimited.
    if (cell + spacing <= 0.0f) return INT_MAX;
    // One spacing is added because the last cell needs no gap after it: length 340, padding 20,
    // cell 100 and spacing 10 give 330 / 110, so 3 cells.
    return std::max(1, static_cast<int>(std::floor((length - padding + spacing + 0.001f) / (cell + spacing))));
}

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(RectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount_);
    } else {
        minColumns = 1;
        // Prefers a roughly square block: 10 children give a root of 3.16 and so 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float padding = static_cast<float>(Padding().Horizontal());
    // Each column is counted with its gap and the surplus one is taken off: 3 columns of 100 with
    // spacing 10 and padding 20 need 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(padding + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          padding + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x,
                          -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    LayoutGroup::CalculateLayoutInputVertical();
    int count = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        float width = OwnRect().GetRect().width;
        int columns = CellsThatFit(width, static_cast<float>(Padding().Horizontal()), cellSize_.x, spacing_.x);
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(columns)));
    }
    float space = static_cast<float>(Padding().Vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) -
                  spacing_.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Sizes only; the cells are placed with the heights, when both sizes are known.
    for (RectTransform* child : RectChildren()) {
        child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        child->SetSizeDelta(cellSize_);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    const auto& children = RectChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    Vector2 size = OwnRect().GetRect().Size();
    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        // Integer division rounded up: 7 children in 3 columns give 2 full rows and one more for
        // the remainder.
        if (count > cellsX) cellsY = count / cellsX + (count % cellsX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        if (count > cellsY) cellsX = count / cellsY + (count % cellsY > 0 ? 1 : 0);
    } else {
        cellsX = CellsThatFit(size.x, static_cast<float>(Padding().Horizontal()), cellSize_.x, spacing_.x);
        cellsY = CellsThatFit(size.y, static_cast<float>(Padding().Vertical()), cellSize_.y, spacing_.y);
    }
    // The enum values encode two flags: the remainder by 2 means right, the half means lower.
    // LowerLeft is 2, which gives 0 and 1. Renumbering Corner would break this.
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    int perMainAxis, usedX, usedY;
    if (startAxis_ == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Limited to the cells really filled, so that alignment works on the visible block: with
        // room for 5 columns but only 3 children, a width of 3 is aligned.
        usedX = std::clamp(cellsX, 1, count);
        usedY = std::clamp(cellsY, 1, CeilOf(count, perMainAxis));
    } else {
        perMainAxis = cellsY;
        usedY = std::clamp(cellsY, 1, count);
        usedX = std::clamp(cellsX, 1, CeilOf(count, perMainAxis));
    }
    Vector2 required(static_cast<float>(usedX) * cellSize_.x + static_cast<float>(usedX - 1) * spacing_.x,
                     static_cast<float>(usedY) * cellSize_.y + static_cast<float>(usedY - 1) * spacing_.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        // The main axis takes the remainder and the other the quotient: with 3 per row, child 4
        // lands in column 1 of row 1.
        int x = startAxis_ == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis_ == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors the index within the used block: with 3 columns used, column 0 becomes 2, so
        // filling starts at the right.
        if (cornerX == 1) x = usedX - 1 - x;
        if (cornerY == 1) y = usedY - 1 - y;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
    }
}

}  // namespace engine::ui
