/*
 * Checks conversion between UTF-8 and UTF-16 and the handling of broken input in both. The UTF-8
 * tests fix how many replacement characters a malformed sequence yields; the UTF-16 tests cover
 * length in code units, truncation, little-endian bytes and unpaired surrogates. Broken text is
 * replaced rather than rejected, so none of the cases expects an exception.
 */
#include "engine/text/Utf16.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string Replacement = "\xEF\xBF\xBD";

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(Utf8Test, MalformedSequencesReadAsOneReplacementPerIllFormedPrefix) {
    // A start that could still have grown into a valid character counts as one error, so E2 82
    // gives one mark. E0 cannot be followed by 80, so the sequence fails at once and each of its
    // three bytes gives its own mark. The split literal keeps the A from being read as part of the
    // hex escape.
    const struct {
        const char* input;
        std::string expected;
    } cases[] = {
        {"plain", "plain"},
        {"\x80", Replacement},                         // stray continuation byte
        {"\xC0\x80", Repeat(Replacement, 2)},          // overlong NUL: C0 can never start a sequence
        {"\xE0\x80\x80", Repeat(Replacement, 3)},      // overlong three-byte form
        {"\xED\xA0\x80", Repeat(Replacement, 3)},      // encoded surrogate
        {"\xF4\x90\x80\x80", Repeat(Replacement, 4)},  // above U+10FFFF
        {"\xE2\x82", Replacement},                     // euro sign cut short
        {"\xE2\x82"
         "A",
         Replacement + "A"},                     // cut short, then a valid character
        {"\xF0\x9F\x98", Replacement},           // emoji cut short
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", "€😀"},  // well-formed passes unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(SanitizeUtf8(c.input), c.expected) << c.input;
}

TEST(Utf8Test, AppendWritesOnlyWellFormedText) {
    std::string out;
    AppendUtf8(out, U'Ж');
    // A surrogate is not a character by itself and 0x110000 is one past the last code point, so
    // both become replacements; 0x10FFFF is the highest value that is written as it is.
    AppendUtf8(out, 0xD800);
    AppendUtf8(out, 0x110000);
    AppendUtf8(out, 0x10FFFF);
    EXPECT_EQ(out, "Ж" + Replacement + Replacement + "\xF4\x8F\xBF\xBF");
}

TEST(Utf16Test, LengthCountsCodeUnits) {
    // Characters above U+FFFF take two units, so the thumb with its skin tone, two such
    // characters, counts 4. A malformed byte counts as the single replacement character it reads
    // as.
    const struct {
        const char* text;
        size_t units;
    } cases[] = {{"", 0}, {"abc", 3}, {"привет", 6}, {"日本", 2}, {"😀", 2}, {"a😀b", 4}, {"👍🏽", 4}, {"\xFF", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
}

TEST(Utf16Test, TruncateNeverSplitsACharacter) {
    // A limit that falls inside a surrogate pair drops the whole character: "a😀b" cut to 2 units
    // gives "a", and the result may be shorter than the limit.
    const struct {
        const char* text;
        size_t maxUnits;
        const char* expected;
    } cases[] = {
        {"abc", 10, "abc"}, {"abc", 3, "abc"}, {"abc", 0, ""},       {"a😀b", 1, "a"},
        {"a😀b", 2, "a"},    {"a😀b", 3, "a😀"},  {"привет", 3, "при"}, {"😀😀", 3, "😀"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TruncateUtf16(c.text, c.maxUnits), c.expected) << c.text << " to " << c.maxUnits;
    }
}

TEST(Utf16Test, LittleEndianBytesRoundTrip) {
    EXPECT_EQ(Utf8ToUtf16Le("A€"), (std::vector<uint8_t>{0x41, 0x00, 0xAC, 0x20}));
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00, each stored low byte first.
    EXPECT_EQ(Utf8ToUtf16Le("😀"), (std::vector<uint8_t>{0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_TRUE(Utf8ToUtf16Le("").empty());
    for (const char* text : {"", "plain", "привет, мир", "日本語", "a😀b👍🏽"}) {
        EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le(text)), text) << text;
    }
}

TEST(Utf16Test, BrokenUtf16ReadsAsReplacementCharacters) {
    // A broken unit costs one replacement and reading resumes at the next unit, so the A after a
    // lone surrogate survives. An odd byte left at the end also counts as one.
    const struct {
        std::vector<uint8_t> bytes;
        std::string expected;
    } cases[] = {
        {{0x41, 0x00, 0x42}, "A" + Replacement},                // odd byte count
        {{0x41}, Replacement},                                  // a lone byte
        {{0x3D, 0xD8, 0x41, 0x00}, Replacement + "A"},          // high surrogate without its pair
        {{0x3D, 0xD8}, Replacement},                            // high surrogate at the end
        {{0x00, 0xDE, 0x41, 0x00}, Replacement + "A"},          // low surrogate alone
        {{0x00, 0xDE, 0x3D, 0xD8}, Replacement + Replacement},  // pair in the wrong order
        {{0xFF, 0xFE, 0x41, 0x00},
         "\xEF\xBB\xBF"
         "A"},  // a byte-order mark is a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16LeToUtf8(c.bytes), c.expected);
}

}  // namespace
}  // namespace engine::text
