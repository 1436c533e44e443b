/*
 * Compares a rendered picture with a stored PNG by counting the pixels that differ too much, or
 * overwrites the PNG when the environment asks for it. The sizes are asserted before the loop
 * because it reads both buffers at the picture's coordinates.
 */
#include "PictureReference.h"

#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

bool UpdatingRenderReferences() {
    const char* v = std::getenv("TB_UPDATE_RENDER_REFERENCE");
    return v && *v && std::string(v) != "0";
}

void ExpectLikeReference(const engine::PixelBuffer& picture, const std::filesystem::path& reference, int tolerance) {
    if (UpdatingRenderReferences()) {
        ASSERT_TRUE(engine::Png::WriteFile(reference, picture, false));
        GTEST_SKIP() << "rewrote " << reference;
    }
    std::ifstream in(reference, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto expected = engine::Png::Decode(bytes);
    ASSERT_TRUE(expected) << reference;
    ASSERT_EQ(expected->Width(), picture.Width());
    ASSERT_EQ(expected->Height(), picture.Height());
    int off = 0, worst = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const engine::Color32 a = picture.Get(x, y), b = expected->Get(x, y);
            // The largest channel difference counts: (10, 20, 30) against (12, 29, 30) gives 9,
            // which is off at tolerance 6.
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            if (d > tolerance) ++off;
        }
    // Integer division rounds down, so a picture with fewer than 200 pixels may have none off.
    EXPECT_LE(off, picture.Width() * picture.Height() / 200)
        << "pixels off " << reference.filename() << "; worst " << worst;
}

}  // namespace testsupport
