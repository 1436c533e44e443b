#pragma once

namespace engine {

class PixelBuffer;

// A Gaussian blur of 8-bit RGBA pixels, approximated by three box passes per direction (the cost does not grow
// with the spread). Edges clamp: the pixels beyond a border repeat the border.
class PixelBlur {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // `sigma` is the standard deviation in pixels; below half a pixel nothing changes.
    static void Gaussian(PixelBuffer& pixels, float sigma, Direction direction = Direction::Both);
    // Blurs only the rectangle [x, x + width) × [y, y + height) (clipped to the buffer), from its own pixels.
    static void GaussianRegion(PixelBuffer& pixels, int x, int y, int width, int height, float sigma);
};

}  // namespace engine
