#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <array>
#include <optional>
#include <string>

namespace engine {
class Node;
}

namespace engine::ui {

// The rectangle layout of a widget node. The node's transform stays the source of the pose; this component says how
// its local position and its rectangle follow from the parent's rectangle:
// - the anchors (min, max) are fractions of the parent rectangle; the rectangle's size is the anchors' span of the
//   parent size plus the size delta;
// - the pivot is the fraction of the own rectangle that sits at the node's local position;
// - the anchored position is the pivot's offset from the anchor reference point (the point between the anchors
//   chosen by the pivot). It is read back from the node's local position, so moving the node moves it too.
// When a rectangle changes size, its child rectangles keep their anchored positions at once (stretched children
// grow with it); there is no deferred pass for that. A parent without a rectangle counts as an empty one at its
// origin. New rectangles are 100 × 100, anchored and pivoted at the centre.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    // A new node with a rectangle, under `parent` (or a root of the active scene).
    static RectTransform* Create(std::string name, Node* parent = nullptr);
    // The node's rectangle, added when it has none.
    static RectTransform& Of(Node& node);
    // The node's rectangle, or none. Cheaper than GetComponent: the type is final, so it is found by exact type.
    static RectTransform* Find(const Node& node);

    const Vector2& AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    const Vector2& Pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    const Vector2& SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    // The lower-left and upper-right corners' offsets from their anchors.
    Vector2 OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
    void SetOffsetMin(const Vector2& v);
    Vector2 OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_); }
    void SetOffsetMax(const Vector2& v);

    // The rectangle in the node's local space: the pivot is at the origin.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // The size delta that gives this size with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends of the axis at one edge of the parent, `inset` from it, with this size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Lower-left, upper-left, upper-right, lower-right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // The point of the rectangle's plane under a screen point, in local space (overlay canvases: the screen is the
    // world's XY plane, looked at along +Z); none when the plane is edge-on.
    std::optional<Vector2> ScreenPointToLocalPoint(const Vector2& screenPoint) const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;
    // The rectangle's centre in screen pixels, for an overlay canvas.
    Vector2 ScreenCenter() const;

    // The parent node's rectangle, or none.
    RectTransform* ParentRect() const;

private:
    // A rectangle moved to another parent keeps its anchored position unless its world position is to stay, and
    // its children keep theirs in its new size (docs/engine.md).
    void EngineParentChanging() final;
    void EngineParentChanged(bool worldPositionStays) final;

    static Rect RectFor(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
                        const Vector2& sizeDelta, const Rect& parentRect);
    Rect ParentRectOrEmpty() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void SetLocalXY(const Vector2& p);
    // Runs `change` and, when it altered this rectangle, lets every child rectangle keep its anchored position.
    template <class F>
    void ChangeRect(F&& change);
    void ParentRectChanged(const Rect& oldParent, const Rect& newParent);
    void KeepChildrenAnchored(const Rect& oldRect, const Rect& newRect);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // Taken as the parent is about to change.
    struct BeforeParentChange {
        Rect rect;
        Vector2 anchored;
    };
    std::optional<BeforeParentChange> beforeParentChange_;
};

}  // namespace engine::ui
