// Painting a busy overlay: 200 widgets on a 1280 × 720 screen, half of them images of 120 × 60 pixels (a third
// half transparent), half short labels of 24-pixel text, on one core.
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasPainter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;
using namespace engine::ui;

// Anchors and pivot all sit at the same corner, so the position is the plain offset of the
// widget's corner from the canvas's. The strides 137 and 71 scatter the widgets repeatably: widget
// 10 lands at 1370 % 1160 = 210 and 710 % 660 = 50. The limits are the screen less one image, 1280
// - 120 and 720 - 60, so images never cross an edge, while a 160-wide label can: widget 110 starts
// at 1150.
RectTransform* Place(RectTransform* canvas, int i, float width, float height) {
    auto* rect = RectTransform::Create("W" + std::to_string(i), canvas->GetNode());
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({width, height});
    rect->SetAnchoredPosition({static_cast<float>((i * 137) % 1160), static_cast<float>((i * 71) % 660)});
    return rect;
}

void BM_CanvasPaint200Widgets(benchmark::State& state) {
    Runtime runtime;
    Screen::SetResolution(1280, 720, true);
    RectTransform* canvas = RectTransform::Create("Canvas");
    canvas->GetNode()->AddComponent<Canvas>();
    for (int i = 0; i < 100; ++i) {
        auto* image = Place(canvas, i, 120, 60)->GetNode()->AddComponent<Image>();
        // Indices 0, 3, ... 99 give 34 translucent images, which need blending with what lies
        // beneath.
        image->SetColor({0.2f, 0.5f, 0.8f, i % 3 == 0 ? 0.5f : 1.0f});
        auto* text = Place(canvas, 100 + i, 160, 30)->GetNode()->AddComponent<Text>();
        text->SetText("Score " + std::to_string(i * 17));
        text->SetFontSize(24);
    }
    PixelBuffer screen(1280, 720, {0, 0, 0, 255});
    CanvasPainter::Paint(screen);  // the glyph cache fills once
    for (auto _ : state) {
        CanvasPainter::Paint(screen);
        // Makes the compiler treat the painted pixels as read, so the writes cannot be optimised
        // away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CanvasPaint200Widgets)->Unit(benchmark::kMillisecond);

}  // namespace
