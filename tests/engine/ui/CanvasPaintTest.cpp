/*
 * Paints small canvases, reads the screen back and checks the pixels: against a stored reference
 * picture, at chosen points, or by the extent of the ink. Widgets are placed by x, y, width and
 * height from the lower-left corner, and screen rows count upward as well, so the same coordinates
 * serve for placing and for reading. Two text tests compare what is drawn or laid out with
 * TextMetrics, and the last one checks a Font whose file is missing.
 */
#include "UiTestSupport.h"

#include "engine/render/Png.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "engine/text/TextMetrics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextDrawer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace engine;
using namespace engine::ui;

namespace {

// Set to regenerate the reference pictures from what the painter draws now (then look at them before committing).
constexpr const char* kRegenerate = "TB_UPDATE_REFERENCE";

std::filesystem::path ReferenceFile(const std::string& name) {
    return testsupport::SourceDir() / "tests/engine/ui/reference" / name;
}

std::optional<PixelBuffer> ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. A file that cannot be opened gives an empty byte list, and the caller checks
    // the optional that comes back.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Png::Decode(bytes);
}

class CanvasPaintTest : public uitest::UiTest {
protected:
    CanvasPaintTest() {
        Screen::SetResolution(96, 64, true);
        canvas = MakeCanvas();
    }
    RectTransform* canvas;
};

TEST_F(CanvasPaintTest, ImageRawImageAndTextMatchTheReferencePicture) {
    auto* image = Widget<Image>(canvas, "Panel", 4, 4, 88, 56);
    image->SetColor({0.2f, 0.4f, 0.8f, 1.0f});
    auto texture = std::make_shared<Texture2D>(2, 2);
    // Point filtering keeps the texels as hard 10-pixel blocks when 2 by 2 is stretched to 20 by
    // 20, so a pixel inside a block has the exact texel colour.
    texture->SetFilter(FilterMode::Point);
    texture->SetPixel(0, 0, {1, 0, 0, 1});
    texture->SetPixel(1, 0, {0, 1, 0, 1});
    texture->SetPixel(0, 1, {1, 1, 0, 1});
    texture->SetPixel(1, 1, {1, 1, 1, 0.5f});
    auto* raw = Widget<RawImage>(canvas, "Icon", 8, 36, 20, 20);
    raw->SetTexture(texture);
    auto* text = Widget<Text>(canvas, "Label", 8, 8, 80, 24);
    text->SetText("Hi Ж");
    text->SetFontSize(18);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor({1, 1, 1, 1});

    const PixelBuffer screen = ScreenCapture::ReadScreen();
    const auto file = ReferenceFile("canvas.png");
    // A run that writes the picture ends as skipped, since comparing the screen with a file just
    // made from it would prove nothing.
    if (std::getenv(kRegenerate)) {
        ASSERT_TRUE(Png::WriteFile(file, screen, false));
        GTEST_SKIP() << "wrote " << file;
    }
    const auto reference = ReadPng(file);
    ASSERT_TRUE(reference) << file << " (set " << kRegenerate << "=1 to make it)";
    // Sizes are asserted because the loop reads both pictures at the same coordinates.
    ASSERT_EQ(reference->Width(), screen.Width());
    ASSERT_EQ(reference->Height(), screen.Height());
    // Glyph edges may shade differently with another FreeType build; shapes and colours may not.
    int off = 0;
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) {
            const Color32 a = screen.Get(x, y), b = reference->Get(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // A pixel counts as off when any one channel differs by more than 64. One pixel in a
            // hundred may be off, which is 61 of the 6144 here.
            if (d > 64) ++off;
        }
    EXPECT_LE(off, screen.Width() * screen.Height() / 100) << "pixels far from the reference";
    EXPECT_EQ(screen.Get(10, 38), (Color32{255, 0, 0, 255})) << "the texture's lower-left texel";
    // This point lies inside the panel but outside the icon and the label's box. 0.2, 0.4 and 0.8
    // of 255 are 51, 102 and 204.
    EXPECT_EQ(screen.Get(90, 6), (Color32{51, 102, 204, 255})) << "the panel's colour";
    EXPECT_EQ(screen.Get(1, 1), (Color32{0, 0, 0, 255})) << "outside every widget";
}

TEST_F(CanvasPaintTest, GroupAlphaMultipliesDownAndHiddenWidgetsAreNotDrawn) {
    // The image is white on black, so the red channel shows the final alpha directly: 0.5 × 0.5
    // gives 64, and with parent groups ignored the inner 0.5 alone gives 128. An inactive node and
    // a disabled component each leave the pixel black.
    const struct {
        float outer, inner;
        bool ignoreParents, active, enabled;
        uint8_t expected;
    } cases[] = {
        {1.0f, 1.0f, false, true, true, 255}, {0.5f, 1.0f, false, true, true, 128}, {0.5f, 0.5f, false, true, true, 64},
        {0.5f, 0.5f, true, true, true, 128},  {1.0f, 1.0f, false, false, true, 0},  {1.0f, 1.0f, false, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outer << " × " << c.inner << (c.ignoreParents ? " ignoring" : ""));
        RectTransform* outer = Box(canvas, "Outer", 0, 0, 96, 64);
        outer->GetNode()->AddComponent<CanvasGroup>()->SetAlpha(c.outer);
        RectTransform* inner = Box(outer, "Inner", 0, 0, 96, 64);
        auto* group = inner->GetNode()->AddComponent<CanvasGroup>();
        group->SetAlpha(c.inner);
        group->SetIgnoreParentGroups(c.ignoreParents);
        auto* image = Widget<Image>(inner, "White", 10, 10, 20, 20);
        image->SetEnabled(c.enabled);
        image->GetNode()->SetActive(c.active);

        const PixelBuffer screen = ScreenCapture::ReadScreen();
        EXPECT_NEAR(screen.Get(15, 15).r, c.expected, 1);
        EXPECT_EQ(screen.Get(40, 40).r, 0);
        // The next case needs a canvas without this one's widgets, so a frame is run after the
        // destroy.
        Destroy(outer->GetNode());
        Frames(1);
    }
}

TEST_F(CanvasPaintTest, LaterSiblingsAndHigherSortingOrdersDrawOver) {
    Widget<Image>(canvas, "Red", 0, 0, 40, 40)->SetColor({1, 0, 0, 1});
    Widget<Image>(canvas, "HalfGreen", 20, 0, 40, 40)->SetColor({0, 1, 0, 0.5f});
    RectTransform* top = MakeCanvas("Top", 5);
    Widget<Image>(top, "Blue", 50, 0, 40, 40)->SetColor({0, 0, 1, 1});
    // Created last, yet on the canvas with the lower sorting order, so the blue image still covers
    // it where they overlap, in rows 20 to 40.
    Widget<Image>(canvas, "UnderTheTop", 50, 20, 40, 40)->SetColor({1, 1, 1, 1});

    const PixelBuffer screen = ScreenCapture::ReadScreen();
    EXPECT_EQ(screen.Get(10, 10), (Color32{255, 0, 0, 255}));
    // Half alpha is 128 of 255: green gets 128 and red keeps the remaining 127.
    EXPECT_EQ(screen.Get(30, 10), (Color32{127, 128, 0, 255})) << "half green blended over red";
    EXPECT_EQ(screen.Get(55, 10), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(screen.Get(55, 30), (Color32{0, 0, 255, 255})) << "the higher-sorting canvas covers the later widget";
    EXPECT_EQ(screen.Get(55, 50), (Color32{255, 255, 255, 255}));
}

TEST_F(CanvasPaintTest, DrawnTextFillsItsMeasuredWidthAndLines) {
    // Replaces the fixture's small screen, which could not hold 32-point text in a 360 by 160 box.
    Screen::SetResolution(400, 200, true);
    for (const char* value : {"Wave 12", "Игрок готов", "two\nlines"}) {
        SCOPED_TRACE(value);
        auto* text = Widget<Text>(canvas, "Label", 20, 20, 360, 160);
        text->SetText(value);
        text->SetFontSize(32);
        text->SetAlignment(TextAnchor::UpperLeft);
        const PixelBuffer screen = ScreenCapture::ReadScreen();
        // The label is the sole widget on a black screen, so whatever differs from black is its
        // ink. Its box spans rows 20 to 180, which makes 180 the top for upper-left text.
        const uitest::Ink ink = uitest::InkOf(screen, {0, 0, 0, 255});
        const float measured = text->PreferredWidth();
        // Ink starts and ends within a side bearing of the measured line.
        EXPECT_NEAR(ink.x0, 20, 3);
        EXPECT_NEAR(ink.x1, 20 + measured, 4);
        // Everything lies inside the measured height, below the top.
        EXPECT_LE(ink.y1, 180);
        EXPECT_GE(ink.y0, 180 - text->PreferredHeight() - 1);
        const auto lines = TextDrawer::Layout(*text);
        // Preferred height is a whole number of line heights, so the division gives the line
        // count: 2 for the text with a line break, 1 for the others.
        EXPECT_EQ(lines.size(), text->PreferredHeight() / text::TextMetrics::LineHeight(32));
        Destroy(text->GetNode());
        Frames(1);
    }
}

TEST_F(CanvasPaintTest, TextScalesWithTheCanvasAndWrapsInItsRectangle) {
    Screen::SetResolution(400, 200, true);
    // Wrapping is decided in canvas units, 16-point text in a width of 60, and the resulting lines
    // are then given in pixels at twice the size. The break positions therefore match an unscaled
    // WrapLines, while pixel size, width and line distance are doubled.
    canvas->GetNode()->GetComponent<Canvas>()->SetScaleFactor(2.0f);
    auto* text = Widget<Text>(canvas, "Label", 10, 10, 60, 80);
    text->SetText("aaaa aaaa aaaa");
    text->SetFontSize(16);
    const auto lines = TextDrawer::Layout(*text);
    ASSERT_EQ(lines.size(), text::TextMetrics::WrapLines("aaaa aaaa aaaa", 16, 60).size());
    EXPECT_GT(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].pixelSize, 32.0f);
    EXPECT_NEAR(lines[0].width, 2 * text::TextMetrics::Width(lines[0].text, 16), 1e-3);
    // Rows count upward, so the first line's pen is the higher one and the difference is positive.
    EXPECT_NEAR(lines[0].pen.y - lines[1].pen.y, 2 * text::TextMetrics::LineHeight(16), 1e-3);
}

TEST(FontTest, AMissingFontFileLogsAndHasNoGlyphs) {
    // Must exist before the font, because the failure is logged while the font is being
    // constructed.
    LogCapture log;
    text::Font font("/nonexistent/font.ttf");
    EXPECT_FALSE(font.Loaded());
    // A font that failed to load answers with a null glyph and a zero advance instead of throwing,
    // so code that draws glyphs has to expect null.
    EXPECT_EQ(font.Glyph(U'a', 20), nullptr);
    EXPECT_EQ(font.AdvanceUnits(U'a'), 0);
    EXPECT_TRUE(log.ContainsSubstring("/nonexistent/font.ttf"));
}

}  // namespace
