#include "engine/render/Png.h"
#include "engine/render/Zlib.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | uint32_t(b[at + 3]);
}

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
// zlib at its strongest setting over DynamicInput(): dynamic Huffman codes with long back-references.
const std::vector<uint8_t> kDynamicStream = {
    0x78, 0xda, 0xed, 0xcf, 0xb9, 0x0d, 0x00, 0x30, 0x0c, 0xc3, 0xc0, 0x59, 0xe5, 0x57, 0xfb, 0x4f, 0x10, 0x78, 0x00,
    0xbb, 0x0f, 0xa0, 0x8a, 0x25, 0x71, 0x70, 0x47, 0x76, 0x27, 0x96, 0x5a, 0x84, 0x15, 0x59, 0x5b, 0x3d, 0xd3, 0x1b,
    0xe8, 0xad, 0x51, 0x15, 0x34, 0xe3, 0xd6, 0xeb, 0x3d, 0xbd, 0xde, 0xd3, 0xeb, 0x3d, 0xbd, 0xde, 0x53, 0xc8, 0x2f,
    0xbf, 0xfc, 0xf2, 0xcb, 0x2f, 0xbf, 0xfc, 0xf2, 0xcb, 0x2f, 0xff, 0x07, 0xfe, 0x07, 0x58, 0x9c, 0x99, 0xf5};

std::vector<uint8_t> DynamicInput() {
    std::vector<uint8_t> data;
    for (int i = 0; i < 3000; ++i)
        data.push_back(static_cast<uint8_t>("abcdefgh"[(i * i * 7 + i * 3 + (i >> 5)) % 8]));
    return data;
}

TEST(PngTest, EncodedFileHasValidChunksAndDecodesToTheSamePixelsTheRightWayUp) {
    PixelBuffer img(3, 2);
    img.Set(0, 0, {255, 0, 0, 255});  // bottom-left
    img.Set(2, 1, {0, 0, 255, 128});  // top-right, half transparent
    img.Set(1, 1, {10, 20, 30, 0});

    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        std::vector<uint8_t> file = Png::Encode(img, alpha);
        ASSERT_GT(file.size(), 8u);
        EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8),
                  (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
        std::vector<std::string> types;
        for (size_t pos = 8; pos < file.size();) {
            uint32_t len = U32(file, pos);
            std::vector<uint8_t> typed(file.begin() + pos + 4, file.begin() + pos + 8 + len);
            types.emplace_back(typed.begin(), typed.begin() + 4);
            EXPECT_EQ(U32(file, pos + 8 + len), Png::Crc32(typed)) << types.back();
            if (types.back() == "IHDR") {
                EXPECT_EQ(typed[4 + 9], alpha ? 6 : 2);
            }
            if (types.back() == "IDAT") {
                auto raw = zlib::Decompress(std::span(typed).subspan(4), 1 << 20);
                ASSERT_TRUE(raw);
                // The first stored row is the top one.
                EXPECT_EQ((*raw)[0], 0) << "no filter";
                size_t px = alpha ? 4 : 3;
                EXPECT_EQ((*raw)[1 + 2 * px + 2], 255) << "top-right blue";
            }
            pos += 12 + len;
        }
        EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

        auto back = Png::Decode(file);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->Width(), 3);
        ASSERT_EQ(back->Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                Color32 want = img.Get(x, y);
                if (!alpha) want.a = 255;
                EXPECT_EQ(back->Get(x, y), want) << x << "," << y;
            }
    }
}

TEST(PngTest, DecodesFilteredCompressedAndPaletteImagesFromElsewhere) {
    auto rgb = Png::Decode(kRgbFiltered);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->Get(0, 1), (Color32{255, 0, 0, 255})) << "top row: red, green, blue";
    EXPECT_EQ(rgb->Get(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(rgb->Get(2, 1), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(rgb->Get(0, 0), (Color32{255, 255, 255, 255})) << "bottom row: white, black, grey";
    EXPECT_EQ(rgb->Get(1, 0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(rgb->Get(2, 0), (Color32{128, 128, 128, 255}));

    auto pal = Png::Decode(kPaletteWithAlpha);
    ASSERT_TRUE(pal);
    EXPECT_EQ(pal->Get(0, 0), (Color32{10, 20, 30, 0}));
    EXPECT_EQ(pal->Get(1, 0), (Color32{200, 100, 50, 255}));
}

TEST(PngTest, RejectsDamagedOrUnsupportedFiles) {
    auto flip = [](std::vector<uint8_t> b, size_t at) {
        b[at] ^= 0x01;
        return b;
    };
    std::vector<uint8_t> sixteenBit = kRgbFiltered;
    sixteenBit[24] = 16;
    // Keep the header's checksum right so that only the bit depth is wrong.
    uint32_t crc = Png::Crc32(std::span(sixteenBit).subspan(12, 17));
    for (int i = 0; i < 4; ++i)
        sixteenBit[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));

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
        {"16-bit", sixteenBit},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Png::Decode(c.bytes)) << c.what;
}

TEST(ZlibTest, StoredRoundTripAndDynamicHuffmanStreams) {
    std::vector<uint8_t> big(70000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
    for (const std::vector<uint8_t>& data : {std::vector<uint8_t>{}, std::vector<uint8_t>{42}, big}) {
        auto stream = zlib::CompressStored(data);
        auto back = zlib::Decompress(stream, data.size());
        ASSERT_TRUE(back) << data.size();
        EXPECT_EQ(*back, data);
    }
    EXPECT_FALSE(zlib::Decompress(zlib::CompressStored(big), big.size() - 1)) << "output cap";

    auto dynamic = zlib::Decompress(kDynamicStream, 1 << 16);
    ASSERT_TRUE(dynamic);
    EXPECT_EQ(*dynamic, DynamicInput());
    std::vector<uint8_t> badChecksum = kDynamicStream;
    badChecksum.back() ^= 1;
    EXPECT_FALSE(zlib::Decompress(badChecksum, 1 << 16));
    EXPECT_EQ(zlib::Adler32(std::vector<uint8_t>{'W', 'i', 'k', 'i', 'p', 'e', 'd', 'i', 'a'}), 0x11E60398u);
}

}  // namespace
