#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/WidgetEvent.h"

namespace engine::ui {

class RectTransform;
class Scrollbar;

// A scroll view: its content rectangle moves inside the viewport (the view's own rectangle when none is set) as the
// pointer drags it, then glides on with inertia and, with elastic movement, springs back inside. The normalised
// position is 0 at the left or bottom end and 1 at the right or top end of the content. Motion runs on real time in
// LateUpdate, which also raises onValueChanged with the normalised position in every frame the content or the
// bounds moved since the frame before (the first frame after enabling only takes note), and keeps linked scroll bars
// up to date. The view rectangle carries a rectangle mask (one is added when it has none), so rows scrolled out of
// it are neither drawn nor touched.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    // A copy keeps the settings, not the motion, nor the scroll bar links' listeners (made again when it enables).
    ScrollRect(const ScrollRect&);

    WidgetEvent<Vector2> onValueChanged;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content);
    RectTransform* Viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* viewport);
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType t) { movementType_ = t; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float v) { elasticity_ = v; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float v) { decelerationRate_ = v; }
    Scrollbar* HorizontalScrollbar() const { return horizontalScrollbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    Scrollbar* VerticalScrollbar() const { return verticalScrollbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    const Vector2& Velocity() const { return motion_->velocity; }
    void SetVelocity(const Vector2& v) { motion_->velocity = v; }
    void StopMovement() { motion_->velocity = {0, 0}; }

    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(const Vector2& v);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void MaskView();
    struct Bounds {
        Vector2 min{0, 0}, max{0, 0};
        Vector2 Size() const { return max - min; }
        Vector2 Center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds&) const = default;
    };

    void LateUpdate() override;

    RectTransform& ViewRect() const;
    void UpdateBounds() const;
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    float NormalizedOnAxis(int axis) const;
    void UpdateScrollbars(const Vector2& offset);
    void LinkScrollbars();
    void UnlinkScrollbars();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;

    struct Motion {
        Vector2 velocity{0, 0};
        bool dragging = false;
        Vector2 pointerStartLocalCursor{0, 0};
        Vector2 contentStartPosition{0, 0};
        bool hasPrevious = false;
        Vector2 prevPosition{0, 0};
        Bounds prevViewBounds;
        Bounds prevContentBounds;
        int horizontalListener = 0;
        int verticalListener = 0;
    };
    RunTimeState<Motion> motion_;
    // Worked out again from the rectangles whenever asked.
    struct BoundsCache {
        Bounds view;
        Bounds content;
    };
    mutable RunTimeState<BoundsCache> bounds_;
};

}  // namespace engine::ui
