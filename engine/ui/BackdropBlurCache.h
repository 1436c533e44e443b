#pragma once

#include "engine/core/Runtime.h"

#include <cstdint>
#include <vector>

namespace engine {
class PixelBuffer;
}

namespace engine::ui {

class Graphic;

// A popup's blurred backdrop is blurred once per show: the blur of what lay under the backdrop is kept, and put back
// while the pixels under it are the same as when it was made. A backdrop that is not painted in a pass (its popup
// hid) is forgotten, so the next show blurs afresh.
class BackdropBlurCache : public EngineService {
public:
    static BackdropBlurCache& Get();

    // Starts and ends one painting of the screen.
    void BeginPaint();
    void EndPaint();
    // Blurs the pixels [x, x + width) × [y, y + height) under the graphic in place, or puts back the kept blur.
    void Blur(const Graphic& graphic, PixelBuffer& screen, int x, int y, int width, int height, float sigma);
    // Blurs computed since the runtime began, kept ones not counted.
    int64_t BlurCount() const { return blurs_; }

private:
    struct Entry {
        const Graphic* graphic = nullptr;
        // A new entry matches no rectangle, so its first paint blurs.
        int x = 0, y = 0, width = -1, height = -1;
        float sigma = -1.0f;
        std::vector<uint8_t> before, after;
        bool painted = false;
    };
    std::vector<Entry> entries_;
    int64_t blurs_ = 0;
};

}  // namespace engine::ui
