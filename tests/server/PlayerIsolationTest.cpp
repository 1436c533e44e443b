// The id is the player's credential: whoever does not hold it cannot read or change that player's data.
#include "ServerTestFixture.h"

#include "game/core/server/SQLStatement.h"

#include <regex>

namespace servertest {
namespace {

// Checks, through the fixture's Login, Call and First, that a player's id opens that player's data
// and that nothing shown to others can stand in for it. The cases go from handing out an id,
// through a save stored and read back with it, to a second player who collects the handles found
// in replies and tries each one as an id. Every case starts from a fresh database, so none relies
// on rows left by another.
TEST_P(ServerTest, LoginGivesOneUnguessableIdPerDevice) {
    const std::string a = Login("device-a");
    EXPECT_TRUE(std::regex_match(a, std::regex("w[0-9a-f]{32}"))) << a;
    EXPECT_EQ(Login("device-a"), a);
    EXPECT_NE(Login("device-b"), a);
    EXPECT_EQ(First(SQLStatement::SelectAllFrom("Login").Text("").Text("").Text("deviceid").Build()), "ERROR");
    EXPECT_EQ(First(SQLStatement::SelectAllFrom("Login").Text("").Text("d").Text("other").Build()), "ERROR");
}

TEST_P(ServerTest, TheSaveRoundTripsForItsOwner) {
    const std::string id = Login("device");
    // A player without a save gets a reply with no rows, so the row count is compared; First would
    // return "" for an empty cell too.
    EXPECT_EQ(Call(SQLStatement::SelectAllFrom("GetSave").Text(id).Build()).RowCount(), 0u);
    EXPECT_EQ(First(SQLStatement::SelectAllFrom("SetSave").Text(id).Text("42").Text("AAECAw==").Build()), "OK");
    EXPECT_EQ(First(SQLStatement::SelectAllFrom("GetSaveVersion").Text(id).Build()), "42");
    EXPECT_EQ(First(SQLStatement::SelectAllFrom("GetSave").Text(id).Build()), "AAECAw==");
}

TEST_P(ServerTest, NoReplyCarriesAnotherPlayersIdAndNothingTakesAHandleForOne) {
    const std::string owner = Login("owner");
    Profile(owner, "Owner", 5000);
    ASSERT_EQ(First(SQLStatement::SelectAllFrom("SetSave").Text(owner).Text("7").Text("b3duZXI=").Build()), "OK");
    ASSERT_EQ(First(SQLStatement::SelectAllFrom("CreateClan").Text(owner).Text("Ironclad").Build()), "DONE");
    const std::string other = Login("other");
    Profile(other, "Other", 100);

    // Every table the other player can ask for: not one cell holds the owner's id.
    const std::string clanId = Call(SQLStatement::SelectAllFrom("getMyClan").Text(owner).Build()).Cell(0, "id");
    const std::vector<std::string> views{
        SQLStatement::SelectAllFrom("getTop").Text(other).Build(),
        SQLStatement::SelectAllFrom("getTopLocal").Text(other).Text("RU").Build(),
        SQLStatement::SelectAllFrom("getWeekLeagueExp").Text(other).Build(),
        SQLStatement::SelectAllFrom("getBots").Number(0, "F0").Number(10000, "F0").Integer(5).Build(),
        SQLStatement::SelectAllFrom("getClansTop").Text(other).Integer(-1).Build(),
        SQLStatement::SelectAllFrom("getClanMembers").Text(clanId).Build(),
        SQLStatement::SelectAllFrom("getcommonchat").Integer(-1).Text(other).Build(),
    };
    // The loop below demands at least one row from every view, getcommonchat included, so a
    // message is posted before the prepared statements run.
    ASSERT_EQ(First(SQLStatement::SelectValue("sendcommonchat").Text(owner).Text("hello").Build()), "DONE");
    std::vector<std::string> seen;
    for (const std::string& view : views) {
        const ClientReply reply = Call(view);
        ASSERT_EQ(reply.status, 200) << view;
        ASSERT_GT(reply.RowCount(), 0u) << view;
        for (const auto& row : *reply.rows)
            for (const std::string& cell : row) {
                EXPECT_NE(cell, owner) << view;
                // A handle has the same shape as an id, 'w' and 32 more characters, 33 in all, so
                // only its value tells them apart. The viewer's own id is left out because it may
                // rightly appear.
                if (cell.size() == 33 && cell[0] == 'w' && cell != other) seen.push_back(cell);
            }
    }
    // With no handle collected, the loop below would pass without checking anything and
    // seen.front() would be undefined.
    ASSERT_FALSE(seen.empty()) << "the clan's owner and members appear as handles";

    // Whatever handle the other player saw, it opens nothing of the owner's.
    for (const std::string& handle : seen) {
        EXPECT_EQ(Call(SQLStatement::SelectAllFrom("GetSave").Text(handle).Build()).RowCount(), 0u);
        EXPECT_EQ(First(SQLStatement::SelectAllFrom("SetSave").Text(handle).Text("9").Text("ZXZpbA==").Build()),
                  "ERROR");
        EXPECT_EQ(First(SQLStatement::SelectAllFrom("LeaveClan").Text(handle).Build()), "ERROR_UserNotExist");
        EXPECT_EQ(First(SQLStatement::SelectValue("sendcommonchat").Text(handle).Text("as you").Build()),
                  "ERROR_NotAutorized");
    }
    // Here the caller's id is genuine and the handle is only the target, so the refusal is about
    // clan ownership, not an unknown user.
    EXPECT_EQ(First(SQLStatement::SelectAllFrom("kickFromClan").Text(other).Text(seen.front()).Text(clanId).Build()),
              "ERROR_IsNotOwner");
    // The save is still the first upload, and the member count of 1 shows that neither LeaveClan
    // nor the kick took effect.
    EXPECT_EQ(First(SQLStatement::SelectAllFrom("GetSave").Text(owner).Build()), "b3duZXI=");
    EXPECT_EQ(Call(SQLStatement::SelectAllFrom("getMyClan").Text(owner).Build()).Cell(0, "ownerid"), owner);
    EXPECT_EQ(Call(SQLStatement::SelectAllFrom("getMyClan").Text(owner).Build()).Cell(0, "members"), "1");
}

}  // namespace
}  // namespace servertest
