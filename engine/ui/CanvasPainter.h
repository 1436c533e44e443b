#pragma once

namespace engine {
class PixelBuffer;
}

namespace engine::ui {

// Draws the overlay canvases of the current runtime over the screen's picture, in draw order (GraphicOrder):
// images fill their rectangles with their sprite's picture and raw images with their texture (a sprite or texture
// without pixels, or none, draws as plain colour) tinted by their colour, an image only the share of its rectangle its
// fill amount gives, from the left; texts are drawn with the interface's font, everything blended with the canvas
// groups' alpha. An image whose material blurs first blurs what lies under its rectangle.
class CanvasPainter {
public:
    static void Paint(PixelBuffer& screen);
};

}  // namespace engine::ui
