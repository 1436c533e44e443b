/*
 * Checks the measuring and wrapping of text: advances of single characters, sizes of whole texts,
 * and the lines a text breaks into at a given width. Expected widths are built from A(), the
 * advance at the shared FontSize, or from TextMetrics itself, so the tables need few of the font's
 * own numbers. The sweeping tests check relations instead: a longer text is no narrower, wrapped
 * lines join back into the source, and less room never lowers the height.
 */
#include "engine/text/TextMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine::text {
namespace {

constexpr float FontSize = 20.0f;

// Advance at the shared size. Tables add these up for a line's expected width, which relies on
// there being no kerning between neighbours.
float A(char32_t c) {
    return TextMetrics::Advance(c, FontSize);
}

TEST(TextMetricsTest, AdvancesComeFromTheFontAndInvisibleCharactersTakeNoRoom) {
    // Proportional: thin letters are narrower than round ones, capitals and m wider still.
    EXPECT_LT(A(U'i'), A(U'a'));
    EXPECT_LT(A(U'a'), A(U'M'));
    EXPECT_LT(A(U'a'), A(U'm'));
    EXPECT_GT(A(U'ж'), 0.0f) << "Cyrillic is in the font";
    EXPECT_GT(A(U'Ж'), A(U'ж'));
    EXPECT_GT(A(U'日'), 0.0f) << "a character the font lacks still takes its box's room";
    // A combining accent, a zero-width space, a variation selector and the two line-break
    // characters.
    for (char32_t invisible : {char32_t{0x0301}, char32_t{0x200B}, char32_t{0xFE0F}, U'\r', U'\n'})
        EXPECT_EQ(A(invisible), 0.0f) << static_cast<uint32_t>(invisible);
    // Advance is not told where the character stands, so a tab is a fixed four blanks and not a
    // jump to the next stop.
    EXPECT_FLOAT_EQ(A(U'\t'), 4 * A(U' '));
    EXPECT_FLOAT_EQ(TextMetrics::Advance(U'a', 40.0f), 2 * A(U'a'));
    EXPECT_FLOAT_EQ(TextMetrics::LineHeight(FontSize), 24.0f);
    // DejaVu Sans: 1255 of 2048 units for "a".
    EXPECT_NEAR(A(U'a'), 20.0f * 1255 / 2048, 1e-4);
}

TEST(TextMetricsTest, PreferredSizeOfLines) {
    // Width is that of the widest line and height is 24 for each line. An empty text still has one
    // line, and a final line break opens another, so "a\n" is 48 high.
    const struct {
        const char* text;
        float width, height;
    } cases[] = {
        {"", 0, 24},
        {"a", A('a'), 24},
        {"Ma", A('M') + A('a'), 24},
        {"ab\ncde", A('c') + A('d') + A('e'), 48},
        {"a\n", A('a'), 48},
        {"a   ", A('a'), 24},     // blanks at a line's end take no room
        {"e\u0301", A('e'), 24},  // a combining accent takes none either
        {"a\r\nb", A('b'), 48},
    };
    for (const auto& c : cases) {
        const Vector2 size = TextMetrics::PreferredSize(c.text, FontSize);
        EXPECT_NEAR(size.x, c.width, 1e-4) << c.text;
        EXPECT_FLOAT_EQ(size.y, c.height) << c.text;
    }
    EXPECT_NEAR(TextMetrics::Width("ab\ncde", FontSize), A('c') + A('d') + A('e'), 1e-4);
}

TEST(TextMetricsTest, WidthGrowsWithTextAndFontSize) {
    const std::string text = "Score: 1234 — Игрок 日本 😀";
    float previous = 0;
    for (size_t length = 1; length <= text.size(); ++length) {
        // UTF-8 continuation bytes have the form 10xxxxxx. A prefix ending just before one would
        // cut a character in half and measure a broken sequence.
        if (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            continue;  // mid-character
        const float width = TextMetrics::Width(std::string_view(text).substr(0, length), FontSize);
        // Equal widths are allowed because a blank at the end takes no room until something
        // follows it.
        EXPECT_GE(width, previous) << length;
        previous = width;
    }
    const float small = TextMetrics::Width(text, 10.0f);
    EXPECT_FLOAT_EQ(TextMetrics::Width(text, 30.0f), 3 * small);
}

TEST(TextMetricsTest, WrapBreaksOnlyAfterBlanksOrAroundFullWidthAndKeepsLineBreaks) {
    const float helloWorld = TextMetrics::Width("hello world", FontSize);
    const float world = TextMetrics::Width("world", FontSize);
    const float full = A(U'日');
    // The 0.01 margins put the room just above or just below an exact fit. Blanks at a break
    // vanish, however many there are. A word wider than the room stays whole on its own line, but
    // full-width characters may part anywhere: room for three turns seven into lines of 3, 3 and
    // 1.
    const struct {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    } cases[] = {
        {"hello world foo", helloWorld + 0.01f, {"hello world", "foo"}},
        {"hello world foo", helloWorld - 0.01f, {"hello", "world foo"}},
        {"hello world foo", 1000, {"hello world foo"}},
        {"hello   world", world + 1, {"hello", "world"}},
        {"aaaaaaaaaa", 3 * A('a') + 0.01f, {"aaaaaaaaaa"}},
        {"ab", 0, {"ab"}},
        {"ok aaaaaaaaaa b", 3 * A('a') + 0.01f, {"ok", "aaaaaaaaaa", "b"}},
        {"МАГАЗИН", TextMetrics::Width("МАГАЗ", FontSize), {"МАГАЗИН"}},
        {"НАСТРОЙКИ ИГРЫ", TextMetrics::Width("НАСТРОЙК", FontSize), {"НАСТРОЙКИ", "ИГРЫ"}},
        {"日本語テキスト", 3 * full + 0.01f, {"日本語", "テキス", "ト"}},
        {"ok 日本", TextMetrics::Width("ok 日", FontSize) + 0.01f, {"ok 日", "本"}},
        {"one\n\ntwo", 1000, {"one", "", "two"}},
        {"", 50, {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextMetrics::WrapLines(c.text, FontSize, c.maxWidth), c.lines) << c.text << " in " << c.maxWidth;
    }
}

TEST(TextMetricsTest, WrappedSizeFitsTheWidthAndCountsLines) {
    const std::string text = "The quick brown fox jumps over the lazy dog. Быстрая бурая лиса.";
    const Vector2 unwrapped = TextMetrics::PreferredSize(text, FontSize);
    // At 40 some words may be wider than the room, while 400 leaves space for several words on a
    // line.
    for (float maxWidth : {40.0f, 90.0f, 150.0f, 400.0f}) {
        SCOPED_TRACE(maxWidth);
        const std::vector<std::string> lines = TextMetrics::WrapLines(text, FontSize, maxWidth);
        // Only a single word may be wider than the room, and no word is cut: the lines put back together with
        // blanks are the text.
        std::string joined;
        float widest = 0;
        for (const std::string& line : lines) {
            const float width = TextMetrics::Width(line, FontSize);
            if (width > maxWidth) {
                EXPECT_EQ(line.find(' '), std::string::npos) << line;
            }
            widest = std::max(widest, width);
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, text);
        // With a maximum width the size must agree with WrapLines: the widest line actually
        // produced, not the room offered, and one line height per line.
        const Vector2 wrapped = TextMetrics::PreferredSize(text, FontSize, maxWidth);
        EXPECT_FLOAT_EQ(wrapped.x, widest);
        EXPECT_LE(wrapped.x, unwrapped.x);
        EXPECT_FLOAT_EQ(wrapped.y, static_cast<float>(lines.size()) * TextMetrics::LineHeight(FontSize));
    }
    // Room of exactly the unwrapped width must not cause a break, so the wrapping sum has to agree
    // with the measured width to the last bit.
    EXPECT_EQ(TextMetrics::PreferredSize(text, FontSize, unwrapped.x), unwrapped);
    // Narrower room never takes fewer lines.
    float previousHeight = 0;
    // The room shrinks on each pass, so the height may stay or grow but not drop.
    for (float maxWidth = 1000; maxWidth >= 20; maxWidth -= 10) {
        const float height = TextMetrics::PreferredSize(text, FontSize, maxWidth).y;
        EXPECT_GE(height, previousHeight) << maxWidth;
        previousHeight = height;
    }
}

}  // namespace
}  // namespace engine::text
