#include "game/shared/PlayerNameText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameCleaningTest, TypedNamesAreTrimmedStrippedAndCutToTwentyFourCharacters) {
    const std::string a23(23, 'a');
    const struct {
        std::string typed;
        std::string stored;
    } cases[] = {
        {"  Tank Ace  ", "Tank Ace"},
        {"\xC2\xA0"
         "Ace\xE3\x80\x80",
         "Ace"},
        {"Tank\tAce\r\n", "TankAce"},
        {"\x01\x7F", ""},
        {"\xE2\x80\x8B"
         "Ace\xE2\x80\x8D",
         "Ace"},  // zero-width space and joiner
        {"A\xE2\x80\xAE"
         "bc",
         "Abc"},                       // right-to-left override
        {"\xEF\xBB\xBFName", "Name"},  // byte-order mark
        {"\xFF"
         "abc",
         "\xEF\xBF\xBD"
         "abc"},                                                         // malformed UTF-8 becomes U+FFFD
        {"abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvwx"},  // 30 characters
        {a23 + "\xF0\x9F\x98\x80"
               "xyz",
         a23 + "\xF0\x9F\x98\x80"},         // a 4-byte emoji as the 24th stays whole
        {a23 + " bcd", a23},                // the cut leaves no blank at the end
        {"  " + a23 + "bcdef", a23 + "b"},  // blanks trimmed before counting
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerNameText::Clean(c.typed), c.stored) << c.typed;

    std::string cyrillic;
    for (int i = 0; i < 30; ++i)
        cyrillic += "\xD0\x96";  // Ж
    const std::string cleaned = PlayerNameText::Clean(cyrillic);
    EXPECT_EQ(PlayerNameText::Length(cleaned), 24u);
    EXPECT_EQ(cleaned.size(), 48u);
}

TEST(NameCleaningTest, AJoinedEmojiLosesItsJoinerButNoCharacterIsCut) {
    // Man, zero-width joiner, woman: the joiner is a format character, the two people stay.
    EXPECT_EQ(PlayerNameText::Clean("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"),
              "\xF0\x9F\x91\xA8\xF0\x9F\x91\xA9");
    // A cap counts characters, not bytes, whatever their width.
    EXPECT_EQ(PlayerNameText::Cap("\xF0\x9F\x98\x80\xD0\x96z", 2), "\xF0\x9F\x98\x80\xD0\x96");
    EXPECT_EQ(PlayerNameText::Length("\xF0\x9F\x98\x80\xD0\x96z"), 3u);
}

}  // namespace
