#pragma once

#include <functional>

namespace engine {

class PixelBuffer;

// What is drawn over the cameras' picture of the screen, after every camera that renders to the screen: the
// overlay canvases. engine/ui installs its painter here so that engine/render never depends on engine/ui.
class ScreenOverlay {
public:
    using Painter = std::function<void(PixelBuffer& screen)>;
    // One painter per runtime; installing again replaces it, an empty function removes it.
    static void SetPainter(Painter painter);
    static void Paint(PixelBuffer& screen);
};

}  // namespace engine
