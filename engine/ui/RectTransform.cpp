/*
 * Turns anchors, pivot and size delta into a rectangle, and keeps the node's local position in
 * step when they change. Nothing derived is cached: a rectangle is computed from the parent's on
 * demand, and the anchored position is read back from the local position. The setters therefore go
 * through ChangeRect, which notes the anchored position before the change, restores it afterwards
 * and passes the old and new rectangles down to the children. A change of parent does the same in
 * two steps, one before and one after the move. Screen queries work on the resulting local
 * rectangle.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Node.h"

#include <cmath>

namespace engine::ui {

RectTransform* RectTransform::Create(std::string name, Node* parent) {
    return Node::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Find(const Node& node) {
    return static_cast<RectTransform*>(node.GetComponentExact(TypeRegistry::Get<RectTransform>()));
}

RectTransform& RectTransform::Of(Node& node) {
    if (RectTransform* r = Find(node)) return *r;
    return *node.AddComponent<RectTransform>();
}

// A component without a node has no parent rectangle either, so this can be asked before it is
// attached.
RectTransform* RectTransform::ParentRect() const {
    Node* parent = GetNode() ? GetNode()->Parent() : nullptr;
    return parent ? Find(*parent) : nullptr;
}

// With the empty rectangle, anchors add nothing: the size is the size delta alone and the anchor
// reference is the origin.
Rect RectTransform::ParentRectOrEmpty() const {
    RectTransform* parent = ParentRect();
    return parent ? parent->GetRect() : Rect{};
}

Rect RectTransform::RectFor(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
                            const Vector2& sizeDelta, const Rect& parentRect) {
    // In a parent 400 wide, anchors 0.25 to 0.75 and a delta of -20 give 400 * 0.5 - 20 = 180; a
    // pivot of 0.5 then puts the left edge at -90.
    Vector2 size = parentRect.Size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Asks the parent for its rectangle, which asks its own parent in turn, so each call walks up to
// the first ancestor without one.
Rect RectTransform::GetRect() const {
    return RectFor(anchorMin_, anchorMax_, pivot_, sizeDelta_, ParentRectOrEmpty());
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks the point between the anchors: with anchors 0.25 to 0.75 and pivot 0.5 it is
    // the fraction 0.5, which in a parent spanning -200 to 200 is 0.
    Vector2 fraction = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentRect.Min() + parentRect.Size() * fraction;
}

Vector2 RectTransform::AnchoredPosition() const {
    return Vector2(GetNode()->LocalPosition()) - AnchorReference(ParentRectOrEmpty());
}

void RectTransform::SetLocalXY(const Vector2& p) {
    const Vector3& local = GetNode()->LocalPosition();
    // Leaves the node alone when nothing moves; z is kept in either case, since the layout only
    // decides x and y.
    if (local.x == p.x && local.y == p.y) return;
    GetNode()->SetLocalPosition({p.x, p.y, local.z});
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    SetLocalXY(AnchorReference(ParentRectOrEmpty()) + v);
}

// The anchored position has to be read before `change` runs: it is derived from the local position
// and the anchor reference, and the reference moves with the anchors and pivot. A change of pivot
// alone also reaches the children, because it shifts the rectangle's corner in local space even at
// the same size.
template <class F>
void RectTransform::ChangeRect(F&& change) {
    Rect parent = ParentRectOrEmpty();
    Rect oldRect = RectFor(anchorMin_, anchorMax_, pivot_, sizeDelta_, parent);
    Vector2 anchored = Vector2(GetNode()->LocalPosition()) - AnchorReference(parent);
    change();
    SetLocalXY(AnchorReference(parent) + anchored);
    Rect newRect = RectFor(anchorMin_, anchorMax_, pivot_, sizeDelta_, parent);
    if (newRect != oldRect) KeepChildrenAnchored(oldRect, newRect);
}

void RectTransform::KeepChildrenAnchored(const Rect& oldRect, const Rect& newRect) {
    for (size_t i = 0; i < GetNode()->ChildCount(); ++i)
        if (RectTransform* child = Find(*GetNode()->GetChild(i))) child->ParentRectChanged(oldRect, newRect);
}

// Takes both parent rectangles as arguments because the parent has already changed, so the old one
// can no longer be computed. The recursion ends at a rectangle that comes out the same, as one
// with coinciding anchors does.
void RectTransform::ParentRectChanged(const Rect& oldParent, const Rect& newParent) {
    Rect oldRect = RectFor(anchorMin_, anchorMax_, pivot_, sizeDelta_, oldParent);
    Vector2 anchored = Vector2(GetNode()->LocalPosition()) - AnchorReference(oldParent);
    SetLocalXY(AnchorReference(newParent) + anchored);
    Rect newRect = RectFor(anchorMin_, anchorMax_, pivot_, sizeDelta_, newParent);
    if (newRect != oldRect) KeepChildrenAnchored(oldRect, newRect);
}

// Has to run while the node still hangs under the old parent, as both saved values depend on that
// parent's rectangle.
void RectTransform::EngineParentChanging() {
    const Rect parent = ParentRectOrEmpty();
    beforeParentChange_ = BeforeParentChange{RectFor(anchorMin_, anchorMax_, pivot_, sizeDelta_, parent),
                                             Vector2(GetNode()->LocalPosition()) - AnchorReference(parent)};
}

void RectTransform::EngineParentChanged(bool worldPositionStays) {
    // Without a saved state there is nothing to compare with; the state is used once and then
    // cleared.
    if (!beforeParentChange_) return;
    const BeforeParentChange before = *beforeParentChange_;
    beforeParentChange_.reset();
    const Rect parent = ParentRectOrEmpty();
    // When the world position is to stay, the local position is left as it is and only the
    // children are adjusted to the new size.
    if (!worldPositionStays) SetLocalXY(AnchorReference(parent) + before.anchored);
    const Rect newRect = RectFor(anchorMin_, anchorMax_, pivot_, sizeDelta_, parent);
    if (newRect != before.rect) KeepChildrenAnchored(before.rect, newRect);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    if (v != anchorMin_) ChangeRect([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    if (v != anchorMax_) ChangeRect([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (min != anchorMin_ || max != anchorMax_)
        ChangeRect([&] {
            anchorMin_ = min;
            anchorMax_ = max;
        });
}

void RectTransform::SetPivot(const Vector2& v) {
    if (v != pivot_) ChangeRect([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    if (v != sizeDelta_) ChangeRect([&] { sizeDelta_ = v; });
}

// Moves the lower-left corner and leaves the upper-right one in place. With size delta 100, pivot
// 0.5 and anchored position 0, moving the minimum from -50 to -30 gives an offset of 20, a delta
// of 80 and a position of 10, so the maximum stays at 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 offset = v - OffsetMin();
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(AnchoredPosition() + offset * (Vector2(1, 1) - pivot_));
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 offset = v - OffsetMax();
    SetSizeDelta(sizeDelta_ + offset);
    // The mirror case: the growth is shared out by the pivot, so the lower-left corner stays put.
    SetAnchoredPosition(AnchoredPosition() + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 parentSize = ParentRectOrEmpty().Size();
    Vector2 delta = sizeDelta_;
    // For a size of 150 in a parent of 400 with anchors half the parent apart, the delta is 150 -
    // 200 = -50.
    delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    Vector2 min = anchorMin_, max = anchorMax_, delta = sizeDelta_;
    min[axis] = max[axis] = fromEnd ? 1.0f : 0.0f;
    // Both anchors now coincide on this axis, so the size delta is the size itself, whatever the
    // parent's.
    delta[axis] = size;
    if (min != anchorMin_ || max != anchorMax_ || delta != sizeDelta_)
        ChangeRect([&] {
            anchorMin_ = min;
            anchorMax_ = max;
            sizeDelta_ = delta;
        });
    Vector2 anchored = AnchoredPosition();
    // The position is that of the pivot, measured from the edge. With inset 10, size 100 and pivot
    // 0.5 it is 60 from the left or bottom, and -60 from the right or top.
    anchored[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    SetAnchoredPosition(anchored);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3(r.XMin(), r.YMin(), 0), Vector3(r.XMin(), r.YMax(), 0), Vector3(r.XMax(), r.YMax(), 0),
            Vector3(r.XMax(), r.YMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (auto& c : corners)
        c = GetNode()->TransformPoint(c);
    return corners;
}

std::optional<Vector2> RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint) const {
    // The matrix is indexed by column first: toWorld[3] holds the translation and the diagonal
    // holds the scale.
    const Matrix4& toWorld = GetNode()->LocalToWorldMatrix();
    // Widgets are seldom rotated: then the point only needs the offset and scale undone, which hit testing a few
    // thousand widgets per touch depends on.
    bool axisAligned = toWorld[0][1] == 0.0f && toWorld[0][2] == 0.0f && toWorld[1][0] == 0.0f &&
                       toWorld[1][2] == 0.0f && toWorld[2][0] == 0.0f && toWorld[2][1] == 0.0f;
    if (axisAligned && toWorld[0][0] != 0.0f && toWorld[1][1] != 0.0f)
        return Vector2((screenPoint.x - toWorld[3][0]) / toWorld[0][0],
                       (screenPoint.y - toWorld[3][1]) / toWorld[1][1]);
    // Otherwise the line of sight through the screen point is brought into local space and cut
    // with the plane z = 0. The direction has w = 0, so the translation does not affect it.
    Matrix4 toLocal = glm::inverse(toWorld);
    Vector3 origin(toLocal * Vector4(screenPoint.x, screenPoint.y, 0.0f, 1.0f));
    Vector3 direction(toLocal * Vector4(0.0f, 0.0f, 1.0f, 0.0f));
    if (std::fabs(direction.z) < 1e-6f) return std::nullopt;
    Vector3 onPlane = origin - direction * (origin.z / direction.z);
    return Vector2(onPlane);
}

// A plane seen edge-on contains no point.
bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    auto local = ScreenPointToLocalPoint(screenPoint);
    return local && GetRect().Contains(*local);
}

Vector2 RectTransform::ScreenCenter() const {
    Rect r = GetRect();
    return Vector2(GetNode()->TransformPoint(Vector3(r.Center(), 0.0f)));
}

}  // namespace engine::ui
