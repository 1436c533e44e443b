#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/PointerHandlers.h"
#include "game/core/common/Event.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// The movement stick of the battle display. Direction is the tank's move input, read every physics step. The stick
// stays dim until a finger holds it, and shows while it is held.
class PersMove : public engine::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler {
public:
    PersMove() = default;
    PersMove(const PersMove&) = default;

    // The knob's offset from its rest point over its travel, at most 1 long; (0, 0) at rest.
    engine::Vector2 Direction{0.0f, 0.0f};
    // ---- set in the template ----
    engine::Ref<engine::ui::RectTransform> PointObject;

    // Raised with true when the stick shows and false when it hides.
    Event<bool> OnStateChanged;

    bool moving = false;
    engine::Vector2 pointStartPos{0.0f, 0.0f};
    float maxDelta = 1.0f;

    // Releases the stick: no input, knob back to its rest point.
    void Reset();
    // Centres the knob in the stick, measures the travel from the stick's height, and shows the stick.
    void Init();
    void Show();
    void Hide();

    bool interactable() const { return *_interactable; }
    // Switching input off releases the stick.
    void interactable(bool value);
    bool isUse() const { return moving; }

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    void Awake() override;

private:
    void UpdatePosition(const engine::Vector2& screenPoint);
    void TweenColor(const engine::Color& color, float duration);
    void PlaceKnob(const engine::Vector2& localPoint);

    engine::RunTimeState<engine::Ref<engine::ui::RectTransform>> _baseRectTransform;
    engine::RunTimeState<engine::Ref<engine::ui::Image>> _image;
    engine::RunTimeState<engine::Ref<engine::ui::Image>> _pointImage;
    engine::RunTimeState<engine::Color> _showColor;
    engine::RunTimeState<engine::Color> _hideColor;
    engine::RunTimeState<engine::Tween> _showTween;
    engine::RunTimeState<bool> _interactable;
};
