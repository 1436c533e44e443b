#include "engine/render/ScreenOverlay.h"

#include "engine/render/PixelBuffer.h"

namespace engine {

namespace {
ScreenOverlay::Painter& CurrentPainter() {
    static ScreenOverlay::Painter painter;
    return painter;
}
}  // namespace

void ScreenOverlay::SetPainter(Painter painter) { CurrentPainter() = std::move(painter); }

void ScreenOverlay::Paint(PixelBuffer& screen) {
    if (CurrentPainter()) CurrentPainter()(screen);
}

}  // namespace engine
