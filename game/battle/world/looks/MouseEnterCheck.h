#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

#include <functional>

// Tells whoever listens when the pointer enters or leaves the object's widget.
class MouseEnterCheck : public engine::Component,
                        public engine::ui::IPointerEnterHandler,
                        public engine::ui::IPointerExitHandler {
public:
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    void OnPointerEnter(engine::ui::PointerEventData&) override {
        if (OnEnter) OnEnter();
    }
    void OnPointerExit(engine::ui::PointerEventData&) override {
        if (OnExit) OnExit();
    }
};
