#include "engine/text/TextMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::text {
namespace {

constexpr float FontSize = 20.0f;  // one unit of the model is then one pixel

TEST(TextMetricsTest, AdvanceDependsOnTheCharacterClass) {
    const struct {
        char32_t codePoint;
        float advance;
    } cases[] = {
        {U'i', 6},   {U' ', 6},  {U'.', 6},   {U'I', 6},   {U'a', 11},  {U'7', 11},  {U'ж', 11},
        {U'M', 16},  {U'm', 16}, {U'Ж', 16},  {U'Ω', 16},  {U'日', 20}, {U'ア', 20}, {U'한', 20},
        {U'Ａ', 20}, {U'😀', 20}, {0x0301, 0}, {0x200B, 0}, {U'\r', 0},  {U'\t', 24},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(TextMetrics::Advance(c.codePoint, FontSize), c.advance) << static_cast<uint32_t>(c.codePoint);
    }
    EXPECT_FLOAT_EQ(TextMetrics::Advance(U'a', 40.0f), 22.0f);
    EXPECT_FLOAT_EQ(TextMetrics::LineHeight(FontSize), 24.0f);
}

TEST(TextMetricsTest, PreferredSizeOfLines) {
    const struct {
        const char* text;
        float width, height;
    } cases[] = {
        {"", 0, 24},         {"a", 11, 24},   {"Ma", 27, 24},
        {"ab\ncde", 33, 48}, {"a\n", 11, 48}, {"a   ", 11, 24},  // blanks at a line's end take no room
        {"e\u0301", 11, 24},                                     // a combining accent takes none either
        {"a\r\nb", 11, 48},
    };
    for (const auto& c : cases) {
        const Vector2 size = TextMetrics::PreferredSize(c.text, FontSize);
        EXPECT_FLOAT_EQ(size.x, c.width) << c.text;
        EXPECT_FLOAT_EQ(size.y, c.height) << c.text;
    }
    EXPECT_FLOAT_EQ(TextMetrics::Width("ab\ncde", FontSize), 33.0f);
}

TEST(TextMetricsTest, WidthGrowsWithTextAndFontSize) {
    const std::string text = "Score: 1234 — Игрок 日本 😀";
    float previous = 0;
    for (size_t length = 1; length <= text.size(); ++length) {
        const float width = TextMetrics::Width(std::string_view(text).substr(0, length), FontSize);
        EXPECT_GE(width, previous) << length;
        previous = width;
    }
    const float small = TextMetrics::Width(text, 10.0f);
    EXPECT_FLOAT_EQ(TextMetrics::Width(text, 30.0f), 3 * small);
}

TEST(TextMetricsTest, WrapBreaksAfterBlanksCutsLongWordsAndKeepsLineBreaks) {
    // Letters of "abcdefghij" are normal width (11) except f, i, j (6).
    const struct {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    } cases[] = {
        {"hello world foo", 101, {"hello world", "foo"}},   {"hello world foo", 100, {"hello", "world foo"}},
        {"hello world foo", 1000, {"hello world foo"}},     {"hello   world", 60, {"hello", "world"}},
        {"abcdefghij", 33, {"abc", "def", "ghi", "j"}},     {"ab", 0, {"a", "b"}},
        {"日本語テキスト", 60, {"日本語", "テキス", "ト"}}, {"ok 日本", 50, {"ok 日", "本"}},
        {"one\n\ntwo", 1000, {"one", "", "two"}},           {"", 50, {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextMetrics::WrapLines(c.text, FontSize, c.maxWidth), c.lines) << c.text << " in " << c.maxWidth;
    }
}

TEST(TextMetricsTest, WrappedSizeFitsTheWidthAndCountsLines) {
    const std::string text = "The quick brown fox jumps over the lazy dog. Быстрая бурая лиса.";
    const Vector2 unwrapped = TextMetrics::PreferredSize(text, FontSize);
    for (float maxWidth : {40.0f, 90.0f, 150.0f, 400.0f}) {
        SCOPED_TRACE(maxWidth);
        const std::vector<std::string> lines = TextMetrics::WrapLines(text, FontSize, maxWidth);
        for (const std::string& line : lines)
            EXPECT_LE(TextMetrics::Width(line, FontSize), maxWidth) << line;
        const Vector2 wrapped = TextMetrics::PreferredSize(text, FontSize, maxWidth);
        EXPECT_LE(wrapped.x, maxWidth);
        EXPECT_LE(wrapped.x, unwrapped.x);
        EXPECT_FLOAT_EQ(wrapped.y, static_cast<float>(lines.size()) * TextMetrics::LineHeight(FontSize));
    }
    EXPECT_EQ(TextMetrics::PreferredSize(text, FontSize, unwrapped.x), unwrapped);
    // Narrower room never takes fewer lines.
    float previousHeight = 0;
    for (float maxWidth = 1000; maxWidth >= 20; maxWidth -= 10) {
        const float height = TextMetrics::PreferredSize(text, FontSize, maxWidth).y;
        EXPECT_GE(height, previousHeight) << maxWidth;
        previousHeight = height;
    }
}

}  // namespace
}  // namespace engine::text
