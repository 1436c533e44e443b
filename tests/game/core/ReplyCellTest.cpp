/*
 * Checks how escapes in a cell of a server reply are decoded, and that a reply is split into rows
 * and cells before its cells are decoded.
 */
#include "game/core/server/ReplyCell.h"
#include "game/core/server/SQLCommandGetValues.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplyCellTest, DecodesTheFourEscapesAndKeepsEverythingElse) {
    // Decoding runs from left to right: in the third case two backslashes become one, and the t
    // after them stays a letter instead of making a tab.
    const struct {
        std::string cell;
        std::string text;
    } cases[] = {
        {"plain 1.2.2 AAECAw==", "plain 1.2.2 AAECAw=="},
        {"a\\tb\\nc\\rd\\\\e", "a\tb\nc\rd\\e"},
        {"\\\\t", "\\t"},      // an escaped backslash before a letter
        {"end\\", "end\\"},    // a lone backslash at the end
        {"\\x\\'", "\\x\\'"},  // unknown escapes stand as written
        {"Танк\\tист", "Танк\tист"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplyCell::Decode(c.cell), c.text) << c.cell;
}

TEST(ReplyCellTest, AnEscapedTabOrLineFeedStaysInsideItsCell) {
    SQLCommand::Columns columns;
    SQLCommand::Rows rows;
    // Decoding before the split would give three rows here, with a forged one of "wfake", "Evil"
    // and "5".
    SQLCommandGetValues::Split("name\texp\nforged\\nwfake\\tEvil\t5\nok\t6", columns, rows);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0], (std::vector<std::string>{"forged\nwfake\tEvil", "5"}));
    EXPECT_EQ((*rows)[1], (std::vector<std::string>{"ok", "6"}));
}

}  // namespace
