#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/WidgetEvent.h"

class RotateScroll;

// A card of a RotateScroll: forwards drags to its list and tells a click from a drag.
class RotateScrollElement : public engine::Component,
                            public engine::ui::IPointerClickHandler,
                            public engine::ui::IDragHandler,
                            public engine::ui::IPointerDownHandler,
                            public engine::ui::IPointerUpHandler,
                            public engine::ui::IEndDragHandler,
                            public engine::ui::IBeginDragHandler {
public:
    RotateScrollElement() = default;
    // A copy has the settings and the listeners set in its data; its list finds it again.
    RotateScrollElement(const RotateScrollElement&);

    // Raised by a click that lies less than ClickSensetive pixels from where the pointer went down.
    engine::ui::WidgetEvent<> OnClick;
    float ClickSensetive = 5.0f;

    void Init(RotateScroll* scroll) { _run->scroll.Reset(scroll); }
    // Makes this element the list's current one.
    void SetTargetSelf();

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;

private:
    struct Run {
        engine::Ref<RotateScroll> scroll;
        engine::Vector3 pointerDownPosition{0, 0, 0};
    };
    engine::RunTimeState<Run> _run;
};
