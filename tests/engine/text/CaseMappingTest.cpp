/*
 * Checks that case conversion of UTF-8 text works one character at a time, across several scripts
 * and on broken input.
 */
#include "engine/text/CaseMapping.h"

#include <gtest/gtest.h>

namespace engine::text {
namespace {

TEST(CaseMappingTest, UpperAndLowerCaseOfEveryScript) {
    const struct {
        const char* lower;
        const char* upper;
    } pairs[] = {
        {"hello, world 42!", "HELLO, WORLD 42!"},
        {"привет", "ПРИВЕТ"},
        {"ёжик в тумане", "ЁЖИК В ТУМАНЕ"},
        {"αβγ δέλτα", "ΑΒΓ ΔΈΛΤΑ"},
        {"çà éü ñ", "ÇÀ ÉÜ Ñ"},
        {"", ""},
    };
    // Each pair is checked both ways, so a pair belongs here only if it survives the round trip.
    for (const auto& p : pairs) {
        EXPECT_EQ(ToUpper(p.lower), p.upper) << p.lower;
        EXPECT_EQ(ToLower(p.upper), p.lower) << p.upper;
    }
}

TEST(CaseMappingTest, MappingsThatWouldChangeLengthAreLeftAlone) {
    // ß has no one-letter capital, the capital ẞ lower-cases to it, and Σ takes no final form.
    EXPECT_EQ(ToUpper("straße"), "STRAßE");
    // Length means characters, not bytes: ẞ takes three bytes in UTF-8 and ß takes two.
    EXPECT_EQ(ToLower("STRAẞE"), "straße");
    EXPECT_EQ(ToLower("ΟΔΥΣΣΕΥΣ"), "οδυσσευσ");
    EXPECT_EQ(ToUpper("i"), "I");
    EXPECT_EQ(ToLower("I"), "i");
}

TEST(CaseMappingTest, CharactersWithoutCaseAndMalformedBytes) {
    EXPECT_EQ(ToUpper("日本語 😀 123"), "日本語 😀 123");
    // 0xFF can't occur in UTF-8 and becomes U+FFFD. The literal is split because a following b
    // would be read as part of the hex escape.
    EXPECT_EQ(ToUpper("a\xFF"
                      "b"),
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(ToLower("\xD0"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine::text
