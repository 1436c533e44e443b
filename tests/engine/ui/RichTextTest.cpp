/*
 * Tests rich text in two stages: RichText::Parse turns markup into visible text with a style and a
 * colour per code point, and the Text widget measures and draws the result. The parse cases need
 * no engine. The drawing cases put one label on a small black screen and compare the pixels with
 * the widget's own measurements, with expected colours or with a reference picture.
 */
#include "PictureReference.h"
#include "UiTestSupport.h"

#include "engine/render/ScreenCapture.h"
#include "engine/text/Font.h"
#include "engine/text/TextMetrics.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextDrawer.h"

#include <algorithm>
#include <string>

using namespace engine;
using namespace engine::ui;

namespace {

using Style = text::TextMetrics::CharStyle;

// One markup string and the style and colour expected at a single character. An empty colour means
// that no tag gives one there.
struct ParseCase {
    const char* name;
    std::string markup;
    std::string visible;
    // A code point of the visible text and what it should carry.
    size_t at;
    Style style;
    std::optional<Color> color;
};

// A style lists size, bold and italic, with size 0 where no size tag applies. Positions count code
// points, not bytes: in the Cyrillic case 3 is the plain letter after the close, while byte 3
// would still lie inside the bold word. In the misnested case the bold close does not match the
// innermost open tag, so it stays as text and is itself bold and italic.
const ParseCase kParses[] = {
    {"BoldEndsAtItsClose", "<b>A</b>B", "AB", 1, {}, std::nullopt},
    {"Bold", "<b>A</b>B", "AB", 0, {0, true, false}, std::nullopt},
    {"ColourWithAlpha", "<color=#ff000080>R</color>", "R", 0, {}, Color{1, 0, 0, 128 / 255.0f}},
    {"ShortHexAndNames", "<color=#0f0>g</color><color=orange>o</color>", "go", 1, {}, Color{1, 165 / 255.0f, 0, 1}},
    {"NestedTagsAddUp", "<size=30><color=red><i>x</i></color></size>y", "xy", 0, {30, false, true}, Color{1, 0, 0, 1}},
    {"TheOuterTagComesBack", "<size=30>a<size=10>b</size>c</size>", "abc", 2, {30}, std::nullopt},
    {"AMisnestedCloseIsText", "<b><i>x</b></i>", "x</b>", 1, {0, true, true}, std::nullopt},
    {"AnUnknownColourIsText", "<color=nope>x</color>", "<color=nope>x</color>", 0, {}, std::nullopt},
    {"ACloseWithoutOpenIsText", "a</b>", "a</b>", 1, {}, std::nullopt},
    {"ASizeOfZeroIsText", "<size=0>x</size>", "<size=0>x</size>", 0, {}, std::nullopt},
    {"AValueOnBoldIsText", "<b=1>x", "<b=1>x", 4, {}, std::nullopt},
    {"ComparisonSignsAreText", "a < b > c", "a < b > c", 0, {}, std::nullopt},
    {"AnOpenBracketInsideIsText", "<b<b>>x", "<b>x", 3, {0, true, false}, std::nullopt},
    {"AnUnclosedTagRunsToTheEnd", "<i>abc", "abc", 2, {0, false, true}, std::nullopt},
    {"QuadAndMaterialTakeNoRoom", "<quad size=10>a<material=1>b</material>", "ab", 1, {}, std::nullopt},
    {"CyrillicAfterTags", "<b>Жук</b>и", "Жуки", 3, {}, std::nullopt},
};

class RichTextParseTest : public testing::TestWithParam<ParseCase> {};

// Checks the whole visible string but only one position's style, the one where the case would go
// wrong.
TEST_P(RichTextParseTest, TagsBecomeStylesAndMalformedOnesStayText) {
    const ParseCase& c = GetParam();
    const RichText rich = RichText::Parse(c.markup);
    EXPECT_EQ(rich.visible, c.visible);
    // Both lists are indexed by the same code point, so their lengths have to agree, also when
    // both are empty.
    EXPECT_EQ(rich.styles.size(), rich.colors.size());
    // A text without any tag has no styles at all: every character is plain.
    const Style style = c.at < rich.styles.size() ? rich.styles[c.at] : Style{};
    const std::optional<Color> color = c.at < rich.colors.size() ? rich.colors[c.at] : std::nullopt;
    EXPECT_EQ(style, c.style);
    // A mismatch has to end the test here, because the comparisons below dereference the parsed
    // colour.
    ASSERT_EQ(color.has_value(), c.color.has_value());
    if (c.color) {
        EXPECT_NEAR(color->r, c.color->r, 1e-3f);
        EXPECT_NEAR(color->g, c.color->g, 1e-3f);
        EXPECT_NEAR(color->b, c.color->b, 1e-3f);
        EXPECT_NEAR(color->a, c.color->a, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RichTextParseTest, testing::ValuesIn(kParses),
                         [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

class RichTextDrawTest : public uitest::UiTest {
protected:
    // The base constructor has already set its phone-sized screen, so this smaller size replaces
    // it before the canvas is made.
    RichTextDrawTest() {
        Screen::SetResolution(400, 160, true);
        canvas = MakeCanvas();
    }
    RectTransform* canvas;

    // Lower-left alignment puts the ink at a known corner, (10, 10), and horizontal overflow keeps
    // long markup on its line, so that widths stay comparable.
    Text* Label(const std::string& markup, int size) {
        auto* label = Widget<Text>(canvas, "Label", 10, 10, 380, 140);
        label->SetText(markup);
        label->SetFontSize(size);
        label->SetAlignment(TextAnchor::LowerLeft);
        label->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
        return label;
    }
};

// How the measured width compares with the same characters' without markup.
enum class Than { Same, Wider, Narrower };

// The plain string holds the same characters without tags; its width at the label's base size is
// the yardstick.
struct InkCase {
    const char* name;
    std::string markup;
    std::string plain;
    Than width;
};

// Slant and colour leave the advances alone, so those cases expect the same width, while bold and
// size tags change it.
const InkCase kInks[] = {
    {"Plain", "Hamper", "Hamper", Than::Same},
    {"Bold", "<b>Hamper</b>", "Hamper", Than::Wider},
    {"Italic", "<i>Hamper</i>", "Hamper", Than::Same},
    {"BoldItalic", "<b><i>Hamper</i></b>", "Hamper", Than::Wider},
    {"Bigger", "Ha<size=40>mp</size>er", "Hamper", Than::Wider},
    {"Smaller", "<size=12>Ham</size>per", "Hamper", Than::Narrower},
    {"Coloured", "<color=#ffcc00>Ham</color><color=#4080ff>per</color>", "Hamper", Than::Same},
    {"Nested", "<size=36><b>H<i>am</i></b></size>per", "Hamper", Than::Wider},
    {"TwoLines", "<size=30>Ham</size>\nper", "Ham\nper", Than::Wider},
};

class RichTextInkTest : public RichTextDrawTest, public testing::WithParamInterface<InkCase> {};

// What a text measures is the room its ink takes: across, from the pen to the last advance (a slanted glyph may lean
// a little past it); up, inside the lines the measurement counts.
TEST_P(RichTextInkTest, TheMeasuredBoxHoldsTheDrawnInk) {
    const InkCase& c = GetParam();
    // Without a font there would be no ink to measure, so the test stops here.
    ASSERT_TRUE(text::Font::Default().Loaded());
    // The size 24 is repeated in the tolerance and in the plain width below; the three have to
    // stay equal.
    Text* label = Label(c.markup, 24);
    const float width = label->PreferredWidth();
    const float height = label->PreferredHeight();
    const uitest::Ink ink = uitest::InkOf(ScreenCapture::ReadScreen(), {0, 0, 0, 255});
    ASSERT_GT(ink.x1, ink.x0) << "something is drawn";
    // The widget's lower-left corner is at (10, 10); the text sits on its bottom edge, left-aligned.
    const float largest = std::max(24.0f, height / text::TextMetrics::LineHeightEms);
    // The slack grows with the font size, because the gap between the pen and the ink does: at
    // size 24 it is 2.88 pixels on the left and 3.6 on the right.
    EXPECT_NEAR(ink.x0, 10.0f, 0.12f * largest) << "ink starts at the pen";
    EXPECT_NEAR(ink.x1, 10.0f + width, 0.15f * largest) << "and ends at the measured width";
    // Rows count upwards from the bottom of the screen, so y0 is the lowest inked row; one pixel
    // is left for soft glyph edges.
    EXPECT_GE(ink.y0, 10 - 1) << "no ink below the measured lines";
    EXPECT_LE(ink.y1, 10.0f + height + 1) << "nor above them";
    EXPECT_GT(ink.y1 - ink.y0, height * 0.45f) << "the lines are filled";

    const float plain = text::TextMetrics::Width(c.plain, 24);
    switch (c.width) {
        case Than::Same:
            // Equal up to float rounding, so a tag that took even a fraction of a pixel would fail
            // here.
            EXPECT_FLOAT_EQ(width, plain);
            break;
        case Than::Wider:
            EXPECT_GT(width, plain);
            break;
        case Than::Narrower:
            EXPECT_LT(width, plain);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RichTextInkTest, testing::ValuesIn(kInks),
                         [](const testing::TestParamInfo<InkCase>& info) { return std::string(info.param.name); });

TEST_F(RichTextDrawTest, ColourTagsColourTheirCharactersAndMarkupOffShowsTheTags) {
    Text* label = Label("<color=#ff0000>III</color><color=#00ff00>III</color>", 40);
    // Blue is in neither tag, so a blue pixel can come only from the label's own colour.
    label->SetColor({0, 0, 1, 1});
    const PixelBuffer screen = ScreenCapture::ReadScreen();
    int red = 0, green = 0, blue = 0;
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) {
            const Color32 p = screen.Get(x, y);
            // Glyph edges blend into the black background and can fall between the thresholds;
            // they then count for no colour, which is why the checks ask for a minimum and not an
            // exact number.
            red += p.r > 200 && p.g < 50;
            green += p.g > 200 && p.r < 50;
            blue += p.b > 200;
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(green, 50);
    EXPECT_EQ(blue, 0) << "the text's own colour is not used where a tag gives one";

    label->SetSupportRichText(false);
    EXPECT_EQ(label->VisibleText(), label->GetText());
    // The markup is 52 characters long against 6 visible ones, so three times the plain width is a
    // cautious lower bound.
    EXPECT_GT(label->PreferredWidth(), text::TextMetrics::Width("IIIIII", 40) * 3) << "the tags take room as text";
}

TEST_F(RichTextDrawTest, MadeUpBoldAndSlantWidenTheInk) {
    text::Font& font = text::Font::Default();
    ASSERT_TRUE(font.Loaded());
    // Each bitmap is copied before the next glyph is requested, so the comparison does not depend
    // on how long the font keeps one. The letter is a narrow upright stroke, on which added weight
    // or slant shows clearly in the width.
    const text::GlyphBitmap plain = *font.Glyph(U'l', 40);
    const text::GlyphBitmap bold = *font.Glyph(U'l', 40, true, false);
    const text::GlyphBitmap slanted = *font.Glyph(U'l', 40, false, true);
    EXPECT_GT(bold.width, plain.width) << "emboldened";
    EXPECT_GT(slanted.width, plain.width + 3) << "slanted";
    // A slant shifts rows sideways and adds none.
    EXPECT_EQ(slanted.height, plain.height);
}

// A chat line as the chat writes it: the time, the sender's name and the message, each in its colour.
TEST_F(RichTextDrawTest, AColouredChatLineMatchesTheReferencePicture) {
    // The canvas already exists at this point and has to follow the new screen size; the line then
    // has a margin of 4 pixels on every side.
    Screen::SetResolution(400, 40, true);
    auto* line = Widget<Text>(canvas, "Line", 4, 4, 392, 32);
    line->SetFontSize(18);
    line->SetAlignment(TextAnchor::MiddleLeft);
    // The colon lies outside the colour tags and takes the label's own colour, while the bold,
    // italic and larger words sit inside the last colour tag and keep its white.
    line->SetText(
        "<color=#9a9a9a>12:30 pm</color> <color=#ffcc33>Ace</color>: <color=#ffffff>gg <b>all</b>, "
        "<i>see you</i> <size=24>soon</size></color>");
    testsupport::ExpectLikeReference(ScreenCapture::ReadScreen(),
                                     testsupport::SourceDir() / "tests/engine/ui/reference/chat_line.png");
}

}  // namespace
