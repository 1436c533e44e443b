/*
 * Checks the PNG encoder and decoder in three ways: a round trip through both, the decoding of
 * fixed files made elsewhere, and the refusal of broken input. The round trip alone could hide a
 * mistake that both sides share, such as a missing vertical flip, which would cancel itself out.
 * The fixed files pin the decoder to the format itself. Decode returns a result that tests false
 * on failure, so each test checks it before reading pixels.
 */
#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Made by an independent encoder: 3 x 2 RGB, the top row Sub-filtered, the bottom row Paeth-filtered, compressed.
const std::vector<uint8_t> kRgbFiltered = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12, 0x16, 0xf1, 0x4d, 0x00,
    0x00, 0x00, 0x19, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xfc, 0xcf, 0xc0, 0xc0, 0x08, 0xc6, 0x2c,
    0x0c, 0xff, 0xff, 0x33, 0x30, 0x32, 0x36, 0x34, 0x34, 0x02, 0x00, 0x3f, 0x3a, 0x06, 0x86, 0x19, 0xb1,
    0xe5, 0xf8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// 2 x 1 palette image, Up-filtered, with a transparent first palette entry.
const std::vector<uint8_t> kPaletteWithAlpha = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3, 0xfc, 0x8f, 0xb8, 0x00,
    0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0x0a, 0x14, 0x1e, 0xc8, 0x64, 0x32, 0x77, 0xa0, 0xb3, 0x9c,
    0x00, 0x00, 0x00, 0x01, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x40, 0xe6, 0xd8, 0x66, 0x00, 0x00, 0x00, 0x0b,
    0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x62, 0x60, 0x04, 0x00, 0x00, 0x0a, 0x00, 0x04, 0x8d, 0x06,
    0xc7, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
TEST(PngTest, EncodedFileDecodesToTheSamePixelsTheRightWayUp) {
    // Row 0 is the bottom row in a PixelBuffer, while a PNG stores its top row first, so both
    // directions have to turn the picture over.
    PixelBuffer img(3, 2);
    img.Set(0, 0, {255, 0, 0, 255});  // bottom-left
    img.Set(2, 1, {0, 0, 255, 128});  // top-right, half transparent
    // The colour under zero alpha must survive as well, so encoding may not multiply by alpha or
    // clear hidden pixels.
    img.Set(1, 1, {10, 20, 30, 0});

    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        std::vector<uint8_t> file = Png::Encode(img, alpha);
        // The size has to be known before the first 8 bytes are copied out below.
        ASSERT_GT(file.size(), 8u);
        EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8),
                  (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
        auto back = Png::Decode(file);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->Width(), 3);
        ASSERT_EQ(back->Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                Color32 want = img.Get(x, y);
                // Without an alpha channel in the file everything decodes as opaque: (1, 1) comes
                // back as 10, 20, 30 with alpha 255.
                if (!alpha) want.a = 255;
                EXPECT_EQ(back->Get(x, y), want) << x << "," << y;
            }
    }
}

TEST(PngTest, DecodesFilteredCompressedAndPaletteImagesFromElsewhere) {
    // A Paeth-filtered row is predicted from the pixels to the left, above and above left. The
    // bottom row therefore comes out right only when the top row has been fully restored first.
    auto rgb = Png::Decode(kRgbFiltered);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->Get(0, 1), (Color32{255, 0, 0, 255})) << "top row: red, green, blue";
    EXPECT_EQ(rgb->Get(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(rgb->Get(2, 1), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(rgb->Get(0, 0), (Color32{255, 255, 255, 255})) << "bottom row: white, black, grey";
    EXPECT_EQ(rgb->Get(1, 0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(rgb->Get(2, 0), (Color32{128, 128, 128, 255}));

    // The image is one row high, so its Up filter has no row above and must count it as zeros. The
    // second palette entry has to come out opaque although the first is transparent.
    auto pal = Png::Decode(kPaletteWithAlpha);
    ASSERT_TRUE(pal);
    EXPECT_EQ(pal->Get(0, 0), (Color32{10, 20, 30, 0}));
    EXPECT_EQ(pal->Get(1, 0), (Color32{200, 100, 50, 255}));
}

TEST(PngTest, RejectsDamagedOrUnsupportedFiles) {
    // Takes the bytes by value, so the shared constant stays intact for the other cases. Only the
    // lowest bit of one byte changes.
    auto flip = [](std::vector<uint8_t> b, size_t at) {
        b[at] ^= 0x01;
        return b;
    };
    // The positions follow the PNG layout. Byte 20 comes after the signature (8), the chunk length
    // and type (8) and the width (4), so it is in the height, and the stored checksum no longer
    // fits. Byte 50 is past the header chunk, which ends at 33, and the next chunk's length and
    // type, which end at 41. Cutting 20 bytes removes the 12-byte end chunk and the last 8 bytes
    // before it.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
        {"signature", flip(kRgbFiltered, 1)},
        {"header checksum", flip(kRgbFiltered, 20)},
        {"image data", flip(kRgbFiltered, 50)},
        {"truncated", std::vector<uint8_t>(kRgbFiltered.begin(), kRgbFiltered.end() - 20)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Png::Decode(c.bytes)) << c.what;
}

}  // namespace
