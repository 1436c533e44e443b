/*
 * Hands out the current runtime's colour and depth buffers through Sized(), which brings both to
 * the screen's size before either is returned.
 */
#include "engine/render/ScreenBuffer.h"

#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

#include <memory>

namespace engine {

namespace {
struct ScreenPixels : EngineService {
    PixelBuffer color;
    std::vector<float> depth;
};

ScreenPixels& Sized() {
    Runtime& rt = Runtime::Current();
    auto* s = rt.FindService<ScreenPixels>();
    if (!s) s = &rt.AddService(std::make_unique<ScreenPixels>());
    // Only the colour buffer is compared, as both are resized together here; the old picture is
    // lost to opaque black.
    if (s->color.Width() != Screen::Width() || s->color.Height() != Screen::Height()) {
        s->color.Reset(Screen::Width(), Screen::Height(), {0, 0, 0, 255});
        s->depth.assign(static_cast<size_t>(Screen::Width()) * Screen::Height(), 0.0f);
    }
    return *s;
}
}  // namespace

PixelBuffer& ScreenBuffer::Color() {
    return Sized().color;
}

std::vector<float>& ScreenBuffer::Depth() {
    return Sized().depth;
}

}  // namespace engine
