#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/PointerHandlers.h"

class PersMove;
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// The touch area of the movement stick: the stick comes up under the finger that touches the area and follows it
// until the finger lifts.
class PersMoveField : public engine::Component,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler {
public:
    PersMoveField() = default;
    PersMoveField(const PersMoveField&) = default;

    // ---- set in the template ----
    // The image that catches the area's touches.
    engine::Ref<engine::ui::Image> MyImage;
    engine::Ref<::PersMove> PersMove;

    // While the stick shows, the area lets touches through. Nothing subscribes it in code: a template may bind it.
    void OnStateChanged(bool state);

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    void Start() override;

private:
    engine::ui::RectTransform* MoveTransform();

    engine::RunTimeState<engine::Ref<engine::ui::RectTransform>> _moveTransform;
};
