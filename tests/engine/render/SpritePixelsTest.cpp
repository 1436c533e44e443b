// Sprites drawn from their vector sources: rasterised through librsvg, then painted by the canvas like a texture.
#include "../ui/UiTestSupport.h"

#include "engine/render/ScreenCapture.h"
#include "engine/render/SpritePixels.h"
#include "engine/ui/Image.h"

#include <fstream>

using namespace engine;
using namespace engine::ui;

namespace {

class SpritePixelsTest : public uitest::UiTest {
protected:
    SpritePixelsTest() { Screen::SetResolution(64, 32, true); }
    ~SpritePixelsTest() override { std::filesystem::remove_all(dir); }

    // A sprite whose source is the SVG text; its left half red, its right half empty.
    std::shared_ptr<const Sprite> SpriteFrom(const std::string& svg, float width = 20, float height = 20) {
        const auto file = dir / ("s" + std::to_string(++count) + ".svg");
        std::ofstream(file) << svg;
        return std::make_shared<const Sprite>(Sprite{"test/" + std::to_string(count), width, height, file});
    }
    static constexpr const char* kHalfRed =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
        R"(<rect x="0" y="0" width="10" height="20" fill="#ff0000"/></svg>)";

    std::filesystem::path dir = testsupport::MakeTempDir("sprite-pixels");
    int count = 0;
};

TEST_F(SpritePixelsTest, TheSourceIsRasterisedAtTheSpritesSizeAtLeast128PixelsAndKept) {
    auto sprite = SpriteFrom(kHalfRed, 20, 10);
    const PixelBuffer* picture = SpritePixels::Of(*sprite);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 128);
    EXPECT_EQ(picture->Height(), 64);
    EXPECT_EQ(SpritePixels::Of(*sprite), picture) << "rasterised once";
    // The square source is fitted into the wide sprite with its aspect kept: red in the middle's left half.
    EXPECT_EQ(picture->Get(48, 32), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture->Get(80, 32).a, 0);
    EXPECT_EQ(picture->Get(10, 32).a, 0);

    const auto big = SpritePixels::Rasterise(sprite->source, 300, 300);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Width(), 300);
    EXPECT_EQ(big->Get(20, 150), (Color32{255, 0, 0, 255}));
}

TEST_F(SpritePixelsTest, AnImageDrawsItsPictureTintedAndCutAtItsFill) {
    RectTransform* canvas = MakeCanvas();
    struct Case {
        const char* what;
        Color tint;
        float fill;
        Color32 left, right;  // pixels in the picture's left (red) and right (empty) halves
    };
    const Color32 back = ScreenCapture::ReadScreen().Get(60, 16);
    ASSERT_EQ(back, (Color32{0, 0, 0, 255})) << "the screen is black under the canvas";
    const Case cases[] = {
        {"white", Color::White(), 1.0f, {255, 0, 0, 255}, back},
        {"half grey", {0.5f, 0.5f, 0.5f, 1.0f}, 1.0f, {128, 0, 0, 255}, back},
        {"half transparent", {1, 1, 1, 0.5f}, 1.0f, {128, 0, 0, 255}, back},
        {"cut at a quarter", Color::White(), 0.25f, {255, 0, 0, 255}, back},
    };
    auto* image = Widget<Image>(canvas, "Icon", 0, 0, 32, 32);
    image->SetSprite(SpriteFrom(kHalfRed));
    for (const Case& c : cases) {
        image->SetColor(c.tint);
        image->SetFillAmount(c.fill);
        const PixelBuffer screen = ScreenCapture::ReadScreen();
        const Color32 left = screen.Get(4, 16);
        EXPECT_NEAR(left.r, c.left.r, 2) << c.what;
        EXPECT_EQ(left.g, c.left.g) << c.what;
        EXPECT_EQ(screen.Get(24, 16), c.right) << c.what;
        // A fill cuts the picture rather than squeezing it: at a quarter, the second eighth is not drawn.
        EXPECT_EQ(screen.Get(12, 16), c.fill < 0.3f ? back : c.left) << c.what;
    }
}

TEST_F(SpritePixelsTest, ASourceThatCannotBeReadDrawsAsPlainColourAndIsLoggedOnce) {
    RectTransform* canvas = MakeCanvas();
    auto* image = Widget<Image>(canvas, "Icon", 0, 0, 32, 32);
    image->SetColor({0, 0, 1, 1});
    image->SetSprite(SpriteFrom("<svg this is not"));
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(ScreenCapture::ReadScreen().Get(24, 16), (Color32{0, 0, 255, 255}));
    size_t lines = 0;
    for (const LogLine& line : log.Lines())
        lines +=
            line.text.starts_with("The sprite \"test/1\" cannot be drawn from " + (dir / "s1.svg").string()) ? 1 : 0;
    EXPECT_EQ(lines, 1u);
}

}  // namespace
