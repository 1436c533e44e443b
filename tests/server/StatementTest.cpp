// The game's statement builder into the server's parser and back through the game's reply split.
#include "ServerTestFixture.h"

#include "game/core/server/SQLStatement.h"

namespace servertest {
namespace {

TEST_P(ServerTest, HostileNamesComeBackExactlyInAnotherPlayersTop) {
    const std::vector<std::string> names{"O'Brien",
                                         "back\\'slash",
                                         "\\",
                                         "x'); DROP TABLE players; --",
                                         "semi;colon",
                                         "Танкист Иван",
                                         std::string(300, 'n'),
                                         "\\t not a tab \\n"};
    for (size_t i = 0; i < names.size(); ++i)
        Profile(Login("device-" + std::to_string(i)), names[i], 1000 + static_cast<int64_t>(i));
    const std::string viewer = Login("viewer");

    const ClientReply top = Call(SQLStatement::SelectAllFrom("getTop").Text(viewer).Build());
    ASSERT_EQ(top.status, 200);
    ASSERT_EQ(top.RowCount(), names.size()) << "a name forged or swallowed a row";
    for (size_t r = 0; r < top.RowCount(); ++r) {
        EXPECT_EQ((*top.rows)[r].size(), top.columns.size());
        // Ranked by experience, the last name uploaded first.
        EXPECT_EQ(top.Cell(r, "name"), names[names.size() - 1 - r]);
        EXPECT_EQ(top.Cell(r, "place"), std::to_string(r + 1));
    }
}

TEST_P(ServerTest, TheTopsShowEveryChangeAsSoonAsItIsCommitted) {
    const std::string a = Login("a");
    const std::string b = Login("b");
    Profile(a, "Anna", 100, "RU");
    Profile(b, "Boris", 200, "RU");
    auto top = [this](const std::string& viewer, bool local) {
        const auto statement = local ? SQLStatement::SelectAllFrom("getTopLocal").Text(viewer).Text("RU")
                                     : SQLStatement::SelectAllFrom("getTop").Text(viewer);
        return Call(statement.Build());
    };
    for (bool local : {false, true}) {
        ASSERT_EQ(top(a, local).Cell(0, "name"), "Boris");
        // The kept rows must not outlive a profile that moves a player, nor a clan that renames a row.
        Profile(a, "Anna", local ? 500 : 300, "RU");
        EXPECT_EQ(top(b, local).Cell(0, "name"), "Anna");
        Profile(a, "Anna", 100, "RU");
    }
    ASSERT_EQ(First(SQLStatement::SelectAllFrom("CreateClan").Text(b).Text("Wolves").Build()), "DONE");
    EXPECT_EQ(top(a, false).Cell(0, "clanname"), "Wolves");
    // The viewer's own row carries the viewer's id whoever asked for the kept rows first.
    EXPECT_EQ(top(b, false).Cell(0, "id"), b);
    EXPECT_EQ(top(a, false).Cell(0, "id"), "");
}

TEST_P(ServerTest, NamesWithControlCharactersAreRefusedAsClanNamesAre) {
    const std::string id = Login("device");
    for (const std::string name : {"cr\rlf\nline", "tab\there\tw00\t1\t2", "forged\nwfake\tEvil\t999999", "del\x7f",
                                   "c1 \xc2\x85 next line", "bell\x07"}) {
        EXPECT_EQ(UploadProfile(id, name, 1000).status, 400) << name;
    }
    // Beside them, what is not a control character passes: U+00A0 follows the C1 block.
    Profile(id,
            "no\xc2\xa0"
            "break",
            10);
    EXPECT_EQ(Call(SQLStatement::SelectAllFrom("getTop").Text(id).Build()).Cell(0, "name"),
              "no\xc2\xa0"
              "break");
}

TEST_P(ServerTest, ANulInATextIsRefusedBeforeAndAtTheServer) {
    EXPECT_THROW(SQLStatement::SelectAllFrom("getTop").Text(std::string("a\0b", 3)), std::invalid_argument);
    EXPECT_EQ(Call(std::string("SELECT * FROM getTop('a\0b')", 27)).status, 400);
}

TEST_P(ServerTest, StatementsOutsideTheAllowListAreRefused) {
    const std::string id = Login("device");
    const std::vector<std::string> refused{
        "SELECT * FROM players",
        "SELECT * FROM DropEverything()",
        "SELECT * FROM GetVersion()",                        // the ping's function in the other form
        "SELECT GetLockVersion()",                           // and the other way round
        "SELECT * FROM GetSave()",                           // too few arguments
        "SELECT * FROM GetSave('" + id + "', 'x')",          // too many
        "SELECT * FROM GetSave(12)",                         // a number for a text
        "SELECT * FROM getBots('1', 2, 3)",                  // a text for a number
        "SELECT * FROM getBots(1, 2, 12abc)",                // not a literal
        "SELECT * FROM getBots(1, 2, 1.5)",                  // a fraction for an integer
        "SELECT * FROM getBots(1, 8000000001552993324, 3)",  // a bound beyond any experience
        "SELECT * FROM getBots(1, 2, 99999999999999999999)",
        "SELECT * FROM getBots(1, 2, -1)",
        "SELECT * FROM getBots(1, 2, 65)",
        "SELECT * FROM getBots(0.1234567890123456, 2, 3)",
        "SELECT * FROM GetSave('" + id + "'); DELETE FROM players",
        "SELECT * FROM GetSave('" + id + "') --",
        "select * from GetSave('" + id + "')",
        "SELECT * FROM GetSave('\xff\xfe')",  // not UTF-8
        "SELECT * FROM GetSave('" + std::string(65, 'w') + "')",
        "SELECT * FROM SetSave('" + id + "', '1x', 'AAAA')",
        "SELECT * FROM SetSave('" + id + "', '1', 'not base64!')",
        "SELECT * FROM updateUser('" + id + "', 'n', 2147483648, 'RU', '0', 1, '0', 1, 1, 1, 1, 0.5, 1)",
        "SELECT * FROM updateUser('" + id + "', 'n', 1, 'RU', '0|x', 1, '0', 1, 1, 1, 1, 0.5, 1)",
        "SELECT * FROM updateUser('" + id + "', 'n', 1, 'RU', '0', 4, '0', 1, 1, 1, 1, 0.5, 1)",
    };
    for (const std::string& statement : refused)
        EXPECT_EQ(Call(statement).status, 400) << statement;
    // Nothing of that reached the data: the player and the tables are as they were.
    EXPECT_EQ(First(SQLStatement::SelectAllFrom("GetSaveVersion").Text(id).Build()), "0");
    EXPECT_EQ(Call("SELECT * FROM getBots(1, 8000000000, 3)").RowCount(), 3u);
}

TEST_P(ServerTest, VersionsAndOpponentsAnswerInTheGamesColumns) {
    EXPECT_EQ(First(SQLStatement::SelectAllFrom("GetLockVersion").Build()), "1.0.0");
    EXPECT_EQ(First(SQLStatement::SelectValue("GetVersion").Build()), "1.2.2");
    Profile(Login("a"), "Alpha", 1500);
    Profile(Login("b"), "Bravo", 90000);
    const ClientReply bots =
        Call(SQLStatement::SelectAllFrom("getBots").Number(1000, "F0").Number(2000, "F0").Integer(4).Build());
    ASSERT_EQ(bots.RowCount(), 4u);
    EXPECT_EQ(bots.Cell(0, "name"), "Alpha");
    EXPECT_EQ(bots.Cell(0, "id"), "") << "opponents carry no player id";
    for (size_t r = 1; r < 4; ++r) {
        const int64_t exp = std::stoll(bots.Cell(r, "exp"));
        EXPECT_GE(exp, 1000);
        EXPECT_LE(exp, 2000);
    }
}

}  // namespace
}  // namespace servertest
