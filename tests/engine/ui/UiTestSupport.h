#pragma once

#include "EngineFixture.h"

#include "engine/core/Node.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace uitest {

// A portrait phone screen with an overlay canvas at scale 1, so that canvas units are pixels.
class UiTest : public testsupport::EngineTest {
protected:
    UiTest() { engine::Screen::SetResolution(1080, 1920, true); }

    engine::ui::RectTransform* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* rect = engine::ui::RectTransform::Create(name);
        rect->GetNode()->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
        return rect;
    }

    // A rectangle anchored and pivoted at its parent's lower-left corner: x, y, width, height in parent units.
    engine::ui::RectTransform* Box(engine::ui::RectTransform* parent, const std::string& name, float x, float y,
                                   float width, float height) {
        auto* rect = engine::ui::RectTransform::Create(name, parent->GetNode());
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({width, height});
        rect->SetAnchoredPosition({x, y});
        return rect;
    }

    template <class T>
    T* Widget(engine::ui::RectTransform* parent, const std::string& name, float x, float y, float width, float height) {
        return Box(parent, name, x, y, width, height)->GetNode()->template AddComponent<T>();
    }

    engine::ui::EventSystem& Events() { return engine::ui::EventSystem::Get(); }
};

// Takes every pointer event and notes it as "<node>.<event>" (with "#<pointer id>" for touches other than 0).
struct EventRecorder : engine::Component,
                       engine::ui::IPointerEnterHandler,
                       engine::ui::IPointerExitHandler,
                       engine::ui::IPointerDownHandler,
                       engine::ui::IPointerUpHandler,
                       engine::ui::IPointerClickHandler,
                       engine::ui::IBeginDragHandler,
                       engine::ui::IDragHandler,
                       engine::ui::IEndDragHandler {
    explicit EventRecorder(std::vector<std::string>* log) : log_(log) {}

    void OnPointerEnter(engine::ui::PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(engine::ui::PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(engine::ui::PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(engine::ui::PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(engine::ui::PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(engine::ui::PointerEventData& e) override { Note("begin", e); }
    void OnDrag(engine::ui::PointerEventData& e) override {
        Note("drag", e);
        drags.push_back(e.delta);
    }
    void OnEndDrag(engine::ui::PointerEventData& e) override { Note("end", e); }

    std::vector<engine::Vector2> drags;

private:
    void Note(const char* what, const engine::ui::PointerEventData& e) {
        std::string line = GetNode()->Name() + "." + what;
        if (e.pointerId != 0) line += "#" + std::to_string(e.pointerId);
        log_->push_back(line);
    }
    std::vector<std::string>* log_;
};

// A recorder that takes only presses and releases, for widgets that must not take drags or hovers.
struct PressRecorder : engine::Component, engine::ui::IPointerDownHandler, engine::ui::IPointerUpHandler {
    explicit PressRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(engine::ui::PointerEventData&) override { log_->push_back(GetNode()->Name() + ".down"); }
    void OnPointerUp(engine::ui::PointerEventData&) override { log_->push_back(GetNode()->Name() + ".up"); }

private:
    std::vector<std::string>* log_;
};

// The bounding box of the pixels that differ from the background, [x0, x1) × [y0, y1).
struct Ink {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
inline Ink InkOf(const engine::PixelBuffer& p, engine::Color32 background) {
    Ink ink;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (p.Get(x, y) != background) {
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x + 1);
                ink.y1 = std::max(ink.y1, y + 1);
            }
    return ink;
}

}  // namespace uitest
