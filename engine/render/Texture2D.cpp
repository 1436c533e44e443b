/*
 * Keeps a texture's pixels in memory and fills them from single colours, a drawn surface or PNG
 * bytes. Pixel writes force alpha to 255 for RGB24, matching the constructor's opaque fill, while
 * LoadImage changes the format instead. The size fields and pixels_ describe one image and must
 * change together.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/Png.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"

#include <algorithm>

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture{"Texture2D", std::max(0, width), std::max(0, height)}, format_(format), mipChain_(mipChain) {
    // TexturePixels picks its downcast by this tag.
    kind = TextureKind::Texture2D;
    // A new texture reads opaque black where no alpha is kept, transparent black otherwise.
    pixels_.Reset(this->width, this->height, {0, 0, 0, static_cast<uint8_t>(format == TextureFormat::RGB24 ? 255 : 0)});
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    Color32 v = Color32::From(c);
    if (format_ == TextureFormat::RGB24) v.a = 255;
    pixels_.Set(x, y, v);
}

void Texture2D::ReadPixels(const PixelRect& source, int destX, int destY) {
    std::shared_ptr<RenderTexture> active = RenderTexture::Active();
    // Declared out here so that `from` stays valid through the loop.
    PixelBuffer screen;
    const PixelBuffer* from = nullptr;
    if (active) {
        from = &active->Pixels();
    } else {
        screen = ScreenCapture::ReadScreen();
        from = &screen;
    }
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            int sx = source.x + x, sy = source.y + y;
            if (sx < 0 || sy < 0 || sx >= from->Width() || sy >= from->Height()) continue;
            Color32 c = from->Get(sx, sy);
            if (format_ == TextureFormat::RGB24) c.a = 255;
            pixels_.Set(destX + x, destY + y, c);
        }
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    std::optional<PixelBuffer> decoded = Png::Decode(bytes);
    // Leaving before the first assignment keeps the old image on failure.
    if (!decoded) return false;
    width = decoded->Width();
    height = decoded->Height();
    pixels_ = std::move(*decoded);
    // Decoded pixels may carry alpha, which RGB24 would drop again in EncodeToPNG.
    if (format_ == TextureFormat::RGB24) format_ = TextureFormat::RGBA32;
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    return Png::Encode(pixels_, format_ != TextureFormat::RGB24);
}

}  // namespace engine
