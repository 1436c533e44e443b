// One frame of a busy interface: 2,000 widgets under one canvas, 40 laid-out lists of 49 rows each, with 500
// widget tweens running and a finger dragging across the lists; then a frame where every layout must be rebuilt,
// and a single hit test.
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using namespace engine::ui;

// Builds one large interface and measures three things on it: a frame with tweens and a drag, a
// frame after a screen resize, and a lone hit test. Each benchmark creates its own Runtime before
// the widgets and runs two untimed frames, so the first layout is not measured. The 40 lists with
// 49 rows each give 40 * 50 = 2,000 widgets.
constexpr int kLists = 40;
constexpr int kRowsPerList = 49;

// The rows are borrowed from their nodes and stand in list order. The count takes in lists and
// rows, but not the canvas.
struct Interface {
    std::vector<Image*> rows;
    int widgets = 0;
};

Interface BuildInterface() {
    Screen::SetResolution(1080, 1920, true);
    RectTransform* canvas = RectTransform::Create("Canvas");
    canvas->GetNode()->AddComponent<Canvas>();
    auto* scaler = canvas->GetNode()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    Interface ui;
    for (int l = 0; l < kLists; ++l) {
        RectTransform* list = RectTransform::Create("List" + std::to_string(l), canvas->GetNode());
        // Eight columns by five rows of lists, stretched with the screen.
        float column = static_cast<float>(l % 8), line = static_cast<float>(l / 8);
        list->SetAnchors({column / 8.0f, line / 5.0f}, {(column + 1.0f) / 8.0f, (line + 1.0f) / 5.0f});
        list->SetSizeDelta({0, 0});
        list->SetAnchoredPosition({0, 0});
        list->GetNode()->AddComponent<Image>();
        list->GetNode()->AddComponent<CanvasGroup>();
        list->GetNode()->AddComponent<VerticalLayoutGroup>()->SetSpacing(2);
        ++ui.widgets;
        for (int r = 0; r < kRowsPerList; ++r) {
            RectTransform* row = RectTransform::Create("Row" + std::to_string(r), list->GetNode());
            ui.rows.push_back(row->GetNode()->AddComponent<Image>());
            // Even rows become buttons (25 per list), odd ones carry a text (24 per list).
            if (r % 2 == 0) {
                row->GetNode()->AddComponent<Button>();
            } else {
                auto* label = row->GetNode()->AddComponent<Text>();
                label->SetText("Row " + std::to_string(r) + " of list " + std::to_string(l));
                // The row's image stays a target, so the row can still be hit without testing its
                // label too.
                label->SetRaycastTarget(false);
            }
            ++ui.widgets;
        }
    }
    return ui;
}

// Needs at least one row, because the index is taken modulo their number. Steps of three spread
// the tweens over the lists; with 500 the highest index is 1497 of 1960, so no row gets two.
void StartTweens(Interface& ui, int count) {
    for (int i = 0; i < count; ++i) {
        Image* row = ui.rows[static_cast<size_t>(i * 3) % ui.rows.size()];
        float duration = 0.5f + 0.001f * static_cast<float>(i);
        Tween t = i % 2 == 0 ? UiTweens::Fade(row, 0.2f, duration)
                             : UiTweens::AnchoredMove(&row->GetRectTransform(), {20.0f, -10.0f}, duration);
        t.SetLoops(-1, LoopType::Yoyo);
    }
}

void BM_UiFrameWithTweensAndADrag(benchmark::State& state) {
    const int tweens = static_cast<int>(state.range(0));
    Runtime runtime;
    Interface ui = BuildInterface();
    StartTweens(ui, tweens);
    runtime.RunFrames(2);
    auto touch = EventSystem::Get().Touch(0);
    // The finger goes down before the loop and stays down, so each timed frame handles a drag in
    // progress.
    touch.Down({60, 500});
    float x = 60;
    for (auto _ : state) {
        // The finger moves 7 units a frame and jumps back to 60 after passing 1000, still pressed.
        x = x > 1000 ? 60 : x + 7;
        touch.Move({x, 500});
        runtime.Tick(1.0f / 60.0f);
    }
    touch.Up();
    state.counters["widgets"] = ui.widgets;
    state.counters["tweens"] = tweens;
}

void BM_UiFrameRebuildingEveryLayout(benchmark::State& state) {
    Runtime runtime;
    Interface ui = BuildInterface();
    runtime.RunFrames(2);
    // The first pass switches to a width of 1000, unlike the 1080 set by BuildInterface, so no
    // iteration sets a size that is already in force.
    bool turned = false;
    for (auto _ : state) {
        // A new screen size resizes every list, so every layout rebuilds in this frame.
        turned = !turned;
        Screen::SetResolution(turned ? 1000 : 1080, 1920, true);
        runtime.Tick(1.0f / 60.0f);
    }
    state.counters["widgets"] = ui.widgets;
}

void BM_UiHitTest(benchmark::State& state) {
    Runtime runtime;
    Interface ui = BuildInterface();
    runtime.RunFrames(2);
    EventSystem& events = EventSystem::Get();
    // No frame is run in the loop, so only the search for the widgets under the point is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(events.Raycast({500, 1400}));
    state.counters["widgets"] = ui.widgets;
}

// The run without tweens is the baseline; the difference to the one with 500 is what the tweens
// cost.
BENCHMARK(BM_UiFrameWithTweensAndADrag)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameRebuildingEveryLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
