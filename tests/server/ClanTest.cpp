/*
 * Checks the server's clan and chat rules by sending the statements the game itself would build
 * and comparing the status words and rows that come back. Each test is one long story in which a
 * step relies on the state left by those before it, so moving or adding a call changes the counts
 * expected later. The fixture supplies the sign-in, the calls and the clock.
 */
#include "ServerTestFixture.h"

#include "game/core/server/SQLStatement.h"

namespace servertest {
namespace {

// Turns each clan action into its statement and returns the server's status word. Sending is left
// to the function passed in, because the fixture's own call is out of reach from here; that
// function captures the test, so the object must not outlive it.
class Clans {
public:
    explicit Clans(const std::function<std::string(const std::string&)>& first) : first_(first) {}
    std::string Create(const std::string& id, const std::string& name) {
        return first_(SQLStatement::SelectAllFrom("CreateClan").Text(id).Text(name).Build());
    }
    std::string Join(const std::string& id, const std::string& clan) {
        return first_(SQLStatement::SelectAllFrom("JoinToClan").Text(id).Text(clan).Build());
    }
    std::string Leave(const std::string& id) {
        return first_(SQLStatement::SelectAllFrom("LeaveClan").Text(id).Build());
    }

private:
    std::function<std::string(const std::string&)> first_;
};

TEST_P(ServerTest, ClanRulesAreTheServers) {
    Clans clans([this](const std::string& s) { return First(s); });
    const std::string owner = Login("owner");
    Profile(owner, "Owner", 100);
    ASSERT_EQ(clans.Create(owner, "Steel Wolves"), "DONE");
    EXPECT_EQ(clans.Create(owner, "Second"), "ERROR_UserInClan");
    const std::string rival = Login("rival");
    EXPECT_EQ(clans.Create(rival, "Steel Wolves"), "ERROR_NameExist");
    // A control character in the name is refused with the request as a whole, as status 400, and
    // not with a status word like the clashes above.
    EXPECT_EQ(Call(SQLStatement::SelectAllFrom("CreateClan").Text(rival).Text("tab\tname").Build()).status, 400);
    // Creating a clan returns only a status, so its id has to be asked for.
    const std::string clan = Call(SQLStatement::SelectAllFrom("getMyClan").Text(owner).Build()).Cell(0, "id");
    EXPECT_EQ(clans.Join(rival, "clan999999"), "ERROR_ClanNotExist");

    // 49 join, the 50th member fills the clan, the next one is turned away.
    std::vector<std::string> members;
    // The third profile value runs from 10 to 58 here, below the owner's 100; the list checks
    // below expect the owner in the first row.
    for (int i = 0; i < 49; ++i) {
        members.push_back(Login("member" + std::to_string(i)));
        Profile(members.back(), "M" + std::to_string(i), 10 + i);
        ASSERT_EQ(clans.Join(members.back(), clan), "DONE");
    }
    EXPECT_EQ(clans.Join(rival, clan), "ERROR_ClanIsFull");
    // The clan is full at this point too, so this answer shows that membership is checked before
    // room.
    EXPECT_EQ(clans.Join(members[0], clan), "ERROR_UserInClan");

    // The owner expels through the handle the member list shows; a member cannot, the owner cannot expel itself.
    const ClientReply list = Call(SQLStatement::SelectAllFrom("getClanMembers").Text(clan).Build());
    ASSERT_EQ(list.RowCount(), 50u);
    EXPECT_EQ(list.Cell(0, "name"), "Owner");
    // Row 0 is the owner, so row 1 is an ordinary member. Expelling takes this listed id, not the
    // one the player signed in with.
    const std::string handle = list.Cell(1, "id");
    auto kick = [&](const std::string& by, const std::string& who) {
        return First(SQLStatement::SelectAllFrom("kickFromClan").Text(by).Text(who).Text(clan).Build());
    };
    EXPECT_EQ(kick(members[0], handle), "ERROR_IsNotOwner");
    EXPECT_EQ(kick(owner, list.Cell(0, "id")), "ERROR_WrongUserId");
    EXPECT_EQ(kick(owner, handle), "DONE");
    // The handle no longer belongs to a member, so a repeated expulsion is an error, not a second
    // success.
    EXPECT_EQ(kick(owner, handle), "ERROR_WrongUserId");
    EXPECT_EQ(clans.Join(rival, clan), "DONE");

    // A member leaves alone; the owner leaving disbands the clan for everyone.
    EXPECT_EQ(clans.Leave(members[5]), "DONE");
    EXPECT_EQ(clans.Leave(members[5]), "ERROR_UserNotInClan");
    // 50 members, less the expelled one, plus the rival, less the one who left, makes 49.
    EXPECT_EQ(Call(SQLStatement::SelectAllFrom("getMyClan").Text(owner).Build()).Cell(0, "members"), "49");
    EXPECT_EQ(clans.Leave(owner), "DONE");
    EXPECT_EQ(Call(SQLStatement::SelectAllFrom("getMyClan").Text(rival).Build()).Cell(0, "id"), "noclan");
    EXPECT_EQ(Call(SQLStatement::SelectAllFrom("getClansTop").Text(rival).Integer(10).Build()).RowCount(), 0u);
    // Success needs both effects of disbanding: the name is free again and the rival no longer
    // counts as a member.
    EXPECT_EQ(clans.Create(rival, "Steel Wolves"), "DONE");
}

TEST_P(ServerTest, ChatLinesAreCappedAndCarryTheServersName) {
    const std::string a = Login("a");
    Profile(a, "Anna", 100);
    const std::string b = Login("b");
    Profile(b, "Boris", 100);
    auto send = [this](const std::string& id, const std::string& text, bool clan = false) {
        return First(SQLStatement::SelectValue(clan ? "sendclanchat" : "sendcommonchat").Text(id).Text(text).Build());
    };
    // One over the limit; the lines of 250 sent below are accepted, which fixes the boundary. An
    // empty line gets the same error.
    EXPECT_EQ(send(a, std::string(251, 'x')), "ERROR_TooLong");
    EXPECT_EQ(send(a, ""), "ERROR_TooLong");
    // Control characters (C0, DEL, C1) would break the line in every other player's chat: each becomes a space.
    EXPECT_EQ(send(a, "line\none\tO'Neil\x7f\xc2\x85!"), "DONE");
    // With the line before, these make five accepted lines at one clock time; the sixth is
    // refused.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(send(a, std::string(250, 'y')), "DONE");
    EXPECT_EQ(send(a, "one too many"), "ERROR_TooFast");
    // Without moving the clock on, the next line would be refused like the last.
    now += 11;
    EXPECT_EQ(send(a, "later"), "DONE");
    EXPECT_EQ(send(a, "no clan", true), "ERROR_UserNotInClan");

    const ClientReply all = Call(SQLStatement::SelectAllFrom("getcommonchat").Integer(-1).Text(b).Build());
    // One cleaned line, four long ones and the late one: refused lines are not stored.
    ASSERT_EQ(all.RowCount(), 6u);
    EXPECT_EQ(all.Cell(0, "name"), "Anna");
    // The line feed and the tab become one space each. DEL and the two-byte C1 character also give
    // one each, hence two spaces before the exclamation mark.
    EXPECT_EQ(all.Cell(0, "message"), "line one O'Neil  !");
    EXPECT_EQ(all.Cell(0, "texttype"), "0");
    EXPECT_EQ(all.Cell(0, "sendtime"), "2026-01-05 03:00:00");
    // Row 4 is the last of the long lines, so asking from its id must return only the one after
    // it. Anna asks this time, and her own line is marked 1 where Boris saw 0.
    const std::string last = all.Cell(4, "id");
    const ClientReply newer =
        Call(SQLStatement::SelectAllFrom("getcommonchat").Integer(std::stoll(last)).Text(a).Build());
    ASSERT_EQ(newer.RowCount(), 1u);
    EXPECT_EQ(newer.Cell(0, "message"), "later");
    EXPECT_EQ(newer.Cell(0, "texttype"), "1");
}

}  // namespace
}  // namespace servertest
