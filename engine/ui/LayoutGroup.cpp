/*
 * Gathers a node's active child rectangles, measures them, offers subclasses the arithmetic to
 * place them, and detects when a layout is out of date. The horizontal calculation has to run
 * first, because the vertical one, the placing and the comparison of inputs use the child list it
 * builds. Subclasses store their totals through SetLayoutInputForAxis, and a parent group reads
 * them through the layout element getters. After a rebuild RememberInputs takes a snapshot,
 * against which InputsChanged compares later.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Node.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

RectTransform& LayoutGroup::OwnRect() const {
    return RectTransform::Of(*GetNode());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    Node& node = *GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.GetChild(i);
        if (!child->ActiveInHierarchy()) continue;
        if (RectTransform* rect = RectTransform::Find(*child)) rectChildren_.push_back(rect);
    }
    MeasureChildren(0);
}

void LayoutGroup::CalculateLayoutInputVertical() {
    // Uses the list from the horizontal pass; children added or activated since then are not in
    // it.
    MeasureChildren(1);
}

void LayoutGroup::MeasureChildren(int axis) {
    // Filled in the order of rectChildren_, so one index serves both lists.
    childSizes_[axis].clear();
    for (RectTransform* child : rectChildren_)
        childSizes_[axis].push_back(LayoutUtility::GetSizes(*child, axis));
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // The value is read as row * 3 + column: 5 gives column 2, so 1.0 horizontally, and row 1, so
    // 0.5 vertically.
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float padding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    // In a width of 100 with 10 of padding on each side, content of 40 leaves 40 over and starts,
    // when centred, at 10 + 20 = 30. A negative surplus moves the start back instead.
    float surplus = OwnRect().GetRect().Size()[axis] - (requiredSpaceWithoutPadding + padding);
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // With both anchors on one point the size delta is the size itself, so it can be written
    // directly below.
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    Vector2 sizeDelta = child.SizeDelta();
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    float size = child.SizeDelta()[axis];
    float pivot = child.Pivot()[axis];
    // Horizontal positions run right from the left edge, vertical ones down from the top edge.
    Vector2 position = child.AnchoredPosition();
    // The position is that of the pivot. With pos 10, size 40 and pivot 0.25, x is 10 + 10 = 20
    // and y is -10 - 30 = -40.
    position[axis] = axis == 0 ? pos + size * pivot : -pos - size * (1.0f - pivot);
    child.SetAnchoredPosition(position);
}

LayoutGroup::Inputs LayoutGroup::CurrentInputs(int axis) const {
    Inputs inputs;
    // Two values for the group's own size, then for each child eight from its rectangle and three
    // from its measured sizes.
    inputs.values.reserve(2 + rectChildren_.size() * 11);
    inputs.children.reserve(rectChildren_.size());
    Vector2 size = OwnRect().GetRect().Size();
    inputs.values.push_back(size.x);
    inputs.values.push_back(size.y);
    for (RectTransform* child : rectChildren_) {
        inputs.children.push_back(child->GetInstanceID());
        for (const Vector2& v : {child->Pivot(), child->AnchorMin(), child->AnchorMax(), child->SizeDelta()}) {
            inputs.values.push_back(v.x);
            inputs.values.push_back(v.y);
        }
    }
    for (const LayoutSizes& s : childSizes_[axis]) {
        inputs.values.push_back(s.min);
        inputs.values.push_back(s.preferred);
        inputs.values.push_back(s.flexible);
    }
    return inputs;
}

bool LayoutGroup::InputsChanged(int axis) const {
    return dirty_ || !(CurrentInputs(axis) == lastInputs_[axis]);
}

void LayoutGroup::RememberInputs() {
    // As the rebuild left them: a text given a new width now asks for another height.
    MeasureChildren(0);
    MeasureChildren(1);
    // Both snapshots follow the new measuring, so sizes changed by the rebuild itself do not count
    // as a change at the next check.
    lastInputs_[0] = CurrentInputs(0);
    lastInputs_[1] = CurrentInputs(1);
    dirty_ = false;
}

void LayoutGroup::OnEnable() {
    // Forces a rebuild at the next check, whatever the last snapshot says.
    dirty_ = true;
    UiSystem::Get().AddLayoutGroup(*this);
}

void LayoutGroup::OnDisable() {
    if (auto* ui = UiSystem::Find()) ui->RemoveLayoutGroup(*this);
}

}  // namespace engine::ui
