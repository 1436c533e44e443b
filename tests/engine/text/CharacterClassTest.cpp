/*
 * Checks a table of code points against the test for invisible control and format characters.
 */
#include "engine/text/CharacterClass.h"

#include <gtest/gtest.h>

namespace engine::text {
namespace {

// The variation selector 0xFE0F and the no-break space 0x00A0 do not count, and 0x110000, past the
// end of Unicode, gives false.
TEST(CharacterClassTest, ControlAndFormatCharactersAreTold) {
    const struct {
        char32_t codePoint;
        bool expected;
    } cases[] = {
        {U'\0', true},  {U'\t', true},    {U'\n', true},   {0x7F, true},    {0x85, true},      {0x200B, true},
        {0x200D, true}, {0x202E, true},   {0xFEFF, true},  {0xE0041, true}, {U'a', false},     {U' ', false},
        {U'Ж', false},  {0x1F600, false}, {0xFE0F, false}, {0x00A0, false}, {0x10FFFF, false}, {0x110000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsControlOrFormat(c.codePoint), c.expected) << std::hex << static_cast<uint32_t>(c.codePoint);
}

}  // namespace
}  // namespace engine::text
