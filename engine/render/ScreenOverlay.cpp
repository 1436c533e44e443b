/*
 * Keeps one painter function in a service of the current runtime and calls it with the screen's
 * pixels when Paint is asked; with no painter installed, Paint leaves the pixels as they are.
 */
#include "engine/render/ScreenOverlay.h"

#include "engine/core/Runtime.h"
#include "engine/render/PixelBuffer.h"

#include <memory>

namespace engine {

namespace {
struct OverlayPainter : EngineService {
    ScreenOverlay::Painter painter;
};

OverlayPainter& Current() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<OverlayPainter>()) return *s;
    return rt.AddService(std::make_unique<OverlayPainter>());
}
}  // namespace

void ScreenOverlay::SetPainter(Painter painter) {
    Current().painter = std::move(painter);
}

void ScreenOverlay::Paint(PixelBuffer& screen) {
    // Copied first: a painter may replace itself while it paints.
    if (Painter painter = Current().painter) painter(screen);
}

}  // namespace engine
