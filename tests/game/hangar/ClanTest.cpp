/*
 * Feeds clan replies to the game and checks the stored clan, the money, the log and the widgets
 * that result. The first half calls the static reply handlers directly with hand-made tables; the
 * second half opens real screens over a scripted server and drains the request queue before it
 * reads them. Both halves meet in static state: StaticData::PlayerParams holds the player's clan,
 * while ClanWindow caches the clan and member lists. A test therefore sets that state before it
 * opens a screen, and resets it where one pass could leak into the next.
 */
#include "SocialFixture.h"

#include "engine/text/CaseMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/content/LeaderboardTemplates.h"
#include "game/core/common/Localizator.h"
#include "game/hangar/clans/ClanJoinField.h"
#include "game/hangar/clans/ClanNameField.h"
#include "game/hangar/clans/ClanRow.h"
#include "game/hangar/clans/ClanSearchField.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/WaitPopup.h"
#include "game/shared/LeaderboardPlayerWithButton.h"
#include "game/shared/LeaderboardWindow.h"

#include <algorithm>
#include <string>
#include <vector>

namespace socialtest {
namespace {

using Type = ClanWindow::ClanWindowType;
// Handlers receive the column names together with the rows, so the cells ClanLine builds must keep
// this order. ClanLine("clan1", "One") gives 1, 3, 120, clan1, One, handle, wowner, which puts the
// id in the fourth cell.
const std::vector<std::string> kClanColumns{"place", "members", "score", "id", "name", "owner", "ownerid"};
// The member rows written by hand below follow this order: {"wa1", "Anna", "10", "ru", "20", "3"}
// has score 20 and place 3.
const std::vector<std::string> kMemberColumns{"id", "name", "exp", "region", "score", "place"};

// Place and score are fixed at 1 and 120. A test that needs other values overwrites them
// afterwards, and one that needs a malformed row writes its cells by hand.
std::vector<std::string> ClanLine(const std::string& id, const std::string& name, int members = 3,
                                  const std::string& ownerId = "wowner") {
    return {"1", std::to_string(members), "120", id, name, "handle", ownerId};
}

class ClanTest : public SocialTest {
protected:
    // Init has to come before Show. No frame is run here, so a caller that needs the server's
    // answers on screen must drain the queue itself.
    ClanWindow* OpenScreen() {
        engine::Node* node = Res().Instantiate("Screens/ClanWindow");
        auto* window = node->GetComponent<ClanWindow>();
        window->Init();
        window->Show(Korvalde::UI::ScreenArgs{});
        return window;
    }
    // A missing popup, a hidden one and one without a message text all give an empty string, which
    // lets a case without a popup be compared the same way as a case with one.
    std::string PopupMessage() const {
        return PopupWindow::instance && PopupWindow::instance->GetNode()->ActiveSelf() && PopupWindow::instance->Message
                   ? PopupWindow::instance->Message->GetText()
                   : std::string();
    }
    // Counts the requests the server has recorded so far. Drain the queue before relying on it, as
    // a request still waiting there may not be counted yet.
    size_t CallsOf(const std::string& function) const { return server.Calls(function).size(); }
};

// ---- reply codes and what each handler makes of them ----

enum class Handler { Join, Leave, Kick, Create };

// Pairs one reply with the handler that gets it. Only the log and the popup are spelled out per
// case; the effects on clan, money and follow-up requests are worked out in the test from the
// handler and from whether the code is "DONE".
struct CodeCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique in the table
    // and made of letters, digits or underscores.
    const char* name;
    Handler handler;
    // The first cell; none for a reply without rows.
    std::optional<std::string> code;
    // Compared whole and in order after the test's filter has run. An unknown code takes two
    // entries, the handler's complaint and then the raw code on its own line.
    std::vector<std::string> logged;
    // The popup's message key, or none.
    const char* popup;
};

// Three patterns repeat here. A code the handler knows logs one line that names it, an unknown
// code logs the general complaint plus the code itself, and a reply without rows logs the
// complaint alone. "DONE!" shows that codes are matched exactly. Among the joins only a full clan
// opens a popup, while founding falls back to "connection_error" for every failure except a taken
// name. The spelling "anser" is part of the logged text and must match the handlers.
const CodeCase kCodes[] = {
    {"JoinDone", Handler::Join, "DONE", {"Join to clan was successful"}, nullptr},
    {"JoinFull",
     Handler::Join,
     "ERROR_ClanIsFull",
     {"ERROR: ClanJoinField.JoinClanHandler ERROR_ClanIsFull"},
     "clan_full"},
    {"JoinInClan",
     Handler::Join,
     "ERROR_UserInClan",
     {"ERROR: ClanJoinField.JoinClanHandler ERROR_UserInClan"},
     nullptr},
    {"JoinGone",
     Handler::Join,
     "ERROR_ClanNotExist",
     {"ERROR: ClanJoinField.JoinClanHandler ERROR_ClanNotExist"},
     nullptr},
    {"JoinUnknown",
     Handler::Join,
     "ERROR_Odd",
     {"ERROR: ClanJoinField.JoinClanHandler wrong anser from sql", "ERROR_Odd"},
     nullptr},
    {"JoinNoRows", Handler::Join, std::nullopt, {"ERROR: ClanJoinField.JoinClanHandler wrong anser from sql"}, nullptr},
    {"LeaveDone", Handler::Leave, "DONE", {"Leave clan was successful"}, nullptr},
    {"LeaveNotIn",
     Handler::Leave,
     "ERROR_UserNotInClan",
     {"ERROR: ClanJoinField.LeaveClanHandler ERROR_UserNotInClan"},
     nullptr},
    {"LeaveEmpty", Handler::Leave, "", {"ERROR: ClanJoinField.LeaveClanHandler wrong anser from sql", ""}, nullptr},
    {"KickDone", Handler::Kick, "DONE", {"kick from clan was successful"}, nullptr},
    {"KickNotOwner",
     Handler::Kick,
     "ERROR_IsNotOwner",
     {"ERROR: ClanWindow.KickMemberHandler ERROR_IsNotOwner"},
     nullptr},
    {"KickWrongId",
     Handler::Kick,
     "ERROR_WrongUserId",
     {"ERROR: ClanWindow.KickMemberHandler ERROR_WrongUserId"},
     nullptr},
    {"KickUnknown",
     Handler::Kick,
     "DONE!",
     {"ERROR: ClanWindow.KickMemberHandler wrong anser from sql", "DONE!"},
     nullptr},
    {"CreateDone", Handler::Create, "DONE", {}, nullptr},
    {"CreateNameTaken",
     Handler::Create,
     "ERROR_NameExist",
     {"ERROR: CreateClanPopup.CreateClanHandler ERROR_NameExist"},
     "clanname_exist"},
    {"CreateInClan",
     Handler::Create,
     "ERROR_UserInClan",
     {"ERROR: CreateClanPopup.CreateClanHandler ERROR_UserInClan"},
     "connection_error"},
    {"CreateUnknown",
     Handler::Create,
     "ERROR_Odd",
     {"ERROR: CreateClanPopup.CreateClanHandler wrong anser from sql", "ERROR_Odd"},
     "connection_error"},
    {"CreateNoRows",
     Handler::Create,
     std::nullopt,
     {"ERROR: CreateClanPopup.CreateClanHandler wrong anser from sql"},
     "connection_error"},
};

// ClanTest already descends from testing::Test, so only the parameter interface is added;
// testing::TestWithParam would bring in a second copy of that base.
class ClanReplyCodeTest : public ClanTest, public testing::WithParamInterface<CodeCase> {};

// Calls the handler directly, without sending the request it normally answers, so every effect
// seen here comes from the reply alone.
TEST_P(ClanReplyCodeTest, EachHandlerLogsAndShowsWhatItsCodeSays) {
    const CodeCase& c = GetParam();
    SignInOnline();
    // Answers the question that follows some "DONE" replies with a well-formed table that holds no
    // clan row.
    server.On("getMyClan", testsupport::ReplyText(kClanColumns));
    StaticData::PlayerParams.Clan = "clan1";
    // A case without a code passes no table at all, which is different from a table with zero
    // rows. Any other case becomes one row with one cell.
    const DataBaseManager::Rows rows =
        c.code ? DataBaseManager::Rows(RowsOf({{*c.code}})) : DataBaseManager::Rows(std::nullopt);
    ClanWindow::ClanSnapshot joined;
    joined.Id = "clan9";
    joined.Name = "Joined";
    // The price was taken when the request went; only "DONE" keeps it taken.
    PlayerInfo::Set(PlayerInfo::Param::Money, 0.0f);
    // Signing in may log lines of its own, so only what comes after this mark is examined.
    const size_t before = log.Lines().size();
    switch (c.handler) {
        case Handler::Join:
            ClanJoinField::JoinClanHandler({}, joined, rows);
            break;
        case Handler::Leave:
            ClanJoinField::LeaveClanHandler(rows);
            break;
        case Handler::Kick:
            ClanWindow::KickMemberHandler(std::vector<std::string>{"result"}, rows);
            break;
        case Handler::Create:
            CreateClanPopup::CreateClanHandler(rows);
            break;
    }
    // What the handler said, without the queue's and the sounds' own lines.
    std::vector<std::string> logged;
    const std::vector<std::string> lines = Lines();
    // The last test keeps the raw code's own line. It compares a string with an optional, which is
    // never equal when the optional is empty, so a case without rows keeps only lines that pass
    // the first two tests.
    for (size_t i = before; i < lines.size(); ++i)
        if (lines[i].starts_with("ERROR: ") || lines[i].ends_with(" successful") || lines[i] == c.code)
            logged.push_back(lines[i]);
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(PopupMessage(), c.popup ? Localizator::s(c.popup) : std::string());

    // An empty optional compares unequal to "DONE", so a reply without rows counts as a refusal.
    const bool done = c.code == "DONE";
    if (c.handler == Handler::Join) {
        EXPECT_EQ(StaticData::PlayerParams.Clan, done ? "clan9" : "clan1");
    }
    if (c.handler == Handler::Leave) {
        EXPECT_EQ(StaticData::PlayerParams.Clan, done ? "" : "clan1");
    }
    if (c.handler == Handler::Create) {
        // The balance was set to 0 above, so a refusal must leave exactly createPrice: the price
        // is given back once, not twice.
        EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), done ? 0.0f : CreateClanPopup::createPrice);
    }
    // Each "DONE" that changes the player's clan asks the server what it is now.
    ASSERT_TRUE(UntilQueueEmpty());
    // JoinDone, LeaveDone and CreateDone expect one getMyClan call. KickDone expects none, since
    // it removes somebody else, and so does every refusal.
    const bool asks = done && c.handler != Handler::Kick;
    EXPECT_EQ(CallsOf("getMyClan"), asks ? 1u : 0u);
}

// The generator turns the case name into the test name, such as
// Codes/ClanReplyCodeTest.EachHandlerLogsAndShowsWhatItsCodeSays/JoinFull, so a single case can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Codes, ClanReplyCodeTest, testing::ValuesIn(kCodes),
                         [](const testing::TestParamInfo<CodeCase>& info) { return info.param.name; });

// ---- the clan tables ----

TEST_F(ClanTest, MyClanRepliesAdoptOrClearTheClanInAnyLetterCase) {
    int completions = 0;
    auto reply = [&](std::vector<std::vector<std::string>> rows) {
        ClanWindow::MyClanHandler([&completions] { ++completions; }, kClanColumns, rows);
    };
    // The "clan" prefix is recognised in any letter case, but the id is stored as it was sent, not
    // lowered.
    reply({ClanLine("CLAN7", "Seventh")});
    EXPECT_EQ(StaticData::PlayerParams.Clan, "CLAN7");
    EXPECT_EQ(StaticData::PlayerParams.ClanName, "Seventh");
    reply({ClanLine("something", "Else")});
    EXPECT_EQ(StaticData::PlayerParams.Clan, "CLAN7") << "another id changes nothing";
    reply({ClanLine("NoClan", "")});
    EXPECT_TRUE(StaticData::PlayerParams.Clan.empty());
    EXPECT_FALSE(ClanWindow::myClan.has_value());
    // The ignored "something" reply completes too, because its row could be read: three replies,
    // three completions.
    EXPECT_EQ(completions, 3);
    // None of these has a usable row: no rows, a row without cells, a clan without an id, a place
    // that is not a number, and a row cut short after two cells. The count therefore stays at 3.
    for (const auto& rows : std::vector<std::vector<std::vector<std::string>>>{
             {}, {{}}, {ClanLine("", "No id")}, {{"x", "3", "1", "clan1", "Bad place", "", ""}}, {{"1", "2"}}})
        reply(rows);
    ClanWindow::MyClanHandler([&completions] { ++completions; }, std::nullopt, std::nullopt);
    EXPECT_EQ(completions, 3) << "no row to read: no completion";
}

TEST_F(ClanTest, TheClanListKeepsReadableClanIdsAndAnEmptyAnswerKeepsTheCache) {
    // Of seven rows only clan1 and clan5 survive. Unlike the player's own clan reply, the list
    // matches the prefix with its letter case, so "Clan2" is dropped along with the foreign id,
    // the unreadable place and the short row.
    ClanWindow::ClansListHandler({}, kClanColumns,
                                 RowsOf({ClanLine("clan1", "One"),
                                         ClanLine("Clan2", "Upper"),
                                         ClanLine("x3", "Other"),
                                         ClanLine("", "Empty"),
                                         {"one", "3", "1", "clan4", "Bad", "", ""},
                                         {"1", "3"},
                                         ClanLine("clan5", "Five")}));
    ASSERT_EQ(ClanWindow::ClansList.size(), 2u);
    EXPECT_EQ(ClanWindow::ClansList[0].Name, "One");
    EXPECT_EQ(ClanWindow::ClansList[1].Id, "clan5");
    // A list whose rows are all filtered out is treated like an empty one: neither replaces the
    // two cached clans.
    ClanWindow::ClansListHandler({}, kClanColumns, RowsOf({ClanLine("x", "Filtered")}));
    ClanWindow::ClansListHandler({}, kClanColumns, RowsOf({}));
    // The id "handle" lacks the leading "w" that member ids carry, so this row is not kept either.
    ClanWindow::MembersHandler(kMemberColumns, RowsOf({{"handle", "No w", "10", "us", "1", "1"}}));
    EXPECT_EQ(ClanWindow::ClansList.size(), 2u);
    EXPECT_TRUE(ClanWindow::membersList.empty());
}

// ---- the screen ----

TEST_F(ClanTest, BelowLevelFiveOnlyTheLockShows) {
    // One below the required level. It is set before the screen opens, because the view is chosen
    // on showing.
    StaticData::PlayerParams.Level = 4;
    ClanWindow* window = OpenScreen();
    EXPECT_EQ(window->currentType(), Type::Lock);
    EXPECT_TRUE(window->message->GetNode()->ActiveSelf());
    // Only the digit is looked for, which leaves the wording of the translated message free.
    EXPECT_NE(window->message->GetText().find('5'), std::string::npos) << window->message->GetText();
    for (auto* tab : {window->clansTab.Get(), window->membersTab.Get(), window->createTab.Get()})
        EXPECT_FALSE(tab->GetNode()->ActiveSelf());
    EXPECT_TRUE(server.Calls().empty()) << "signed out: nothing is asked";
}

TEST_F(ClanTest, AViewAsksOnceWhateverTheReplyAndRowsShowTheirRoom) {
    SignInOnline();
    // The "noclan" id says the player belongs to no clan, so the screen settles on the clan list.
    server.On("getMyClan", testsupport::ReplyText(kClanColumns, {ClanLine("noclan", "")}));
    server.On("getClansTop", testsupport::ReplyText(kClanColumns));
    ClanWindow* window = OpenScreen();
    // Runs hundreds of frames while the clan table stays empty. A view that asked again whenever
    // it found no rows would push getClansTop past one call.
    for (int i = 0; i < 600; ++i)
        FramesUntil([] { return true; }, 1.0f / 60.0f), Frames(1);
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(window->currentType(), Type::ClansList);
    EXPECT_EQ(CallsOf("getClansTop"), 1u) << "an empty clan table is not asked for again";
    EXPECT_EQ(CallsOf("getMyClan"), 2u) << "when the screen is made and when it opens";
    EXPECT_EQ(server.Calls("getClansTop").front().Arg(1).Integer(), -1);
    EXPECT_TRUE(window->searchField->GetNode()->ActiveSelf());

    // A full clan cannot be joined; one place left can.
    server.On("getClansTop", testsupport::ReplyText(kClanColumns, {ClanLine("clan1", "Full", 50),
                                                                   ClanLine("clan2", "<color=red>Room", 49)}));
    // Clicking a clan row opens its member view, which needs an answer of its own.
    server.On("getClanMembers", testsupport::ReplyText(kMemberColumns));
    // Showing the list again sends a new request, and that is how the two clans scripted just
    // above reach the rows.
    window->Show(static_cast<int32_t>(Type::ClansList));
    ASSERT_TRUE(UntilQueueEmpty());
    ASSERT_GE(window->clanRows().size(), 2u);
    EXPECT_EQ(window->clanRows()[0]->members->GetText(), "50/50");
    EXPECT_EQ(window->clanRows()[1]->name->GetText(), "<color=red>Room");
    EXPECT_FALSE(window->clanRows()[1]->name->SupportRichText()) << "a clan's name shows as typed";
    // Row 0 has 50 of 50 members and row 1 has 49, so only the second leaves the join button
    // usable. Each click switches to the member view, hence the return to the list before the next
    // one.
    for (const auto& [row, open] : {std::pair{0, false}, std::pair{1, true}}) {
        window->clanRows()[static_cast<size_t>(row)]->Click();
        EXPECT_EQ(window->currentType(), Type::MembersList);
        EXPECT_TRUE(window->clanJoinField->GetNode()->ActiveSelf());
        EXPECT_EQ(window->clanJoinField->button->interactable(), open) << row;
        window->Show(static_cast<int32_t>(Type::ClansList));
    }
    // The search filters by name, in any letter case.
    window->searchField->inputField->SetText("ROOM");
    window->searchField->TextUpdate();
    EXPECT_FALSE(window->clanRows()[0]->GetNode()->ActiveSelf());
    EXPECT_TRUE(window->clanRows()[1]->GetNode()->ActiveSelf());
}

TEST_F(ClanTest, OnlyTheOwnerSeesExpelButtonsAndNeverOnTheirOwnRow) {
    SignInOnline("wowner");
    StaticData::PlayerParams.Clan = "clan1";
    for (const std::string owner : {"wowner", "wsomeoneelse"}) {
        // The window's clan and member caches are static; without the reset the second pass would
        // start from the first owner's data.
        ClanWindow::ResetForTests();
        server.On("getMyClan", testsupport::ReplyText(kClanColumns, {ClanLine("clan1", "Mine", 3, owner)}));
        server.On("getClanMembers",
                  testsupport::ReplyText(kMemberColumns, {{"whandle0", "Tester", "10", "us", "30", "7"},
                                                          {"wa1", "Anna", "10", "ru", "20", "3"},
                                                          {"wb2", "Boris", "10", "ru", "10", "9"}}));
        ClanWindow* window = OpenScreen();
        ASSERT_TRUE(UntilQueueEmpty());
        ClanWindow::ForceRefresh();
        ASSERT_TRUE(UntilQueueEmpty());
        ASSERT_EQ(window->currentType(), Type::MembersList);
        ASSERT_GE(window->playerRows().size(), 3u);
        const bool owns = owner == "wowner";
        EXPECT_EQ(window->clanJoinField->buttonText->GetText(),
                  engine::text::ToUpper(Localizator::s(owns ? "disband" : "leave")));
        // The reply gives places 7, 3 and 9, yet the rows must read 1, 2 and 3. Row 0 is the
        // player's own, so an owner sees the button on rows 1 and 2 only, and anyone else sees
        // none.
        for (size_t i = 0; i < 3; ++i) {
            LeaderboardPlayerWithButton* row = window->playerRows()[i].Get();
            EXPECT_EQ(row->place->GetText(), std::to_string(i + 1)) << "numbered in reply order";
            EXPECT_EQ(row->button->GetNode()->ActiveSelf(), owns && i > 0) << owner << " row " << i;
        }
        // The window of this pass has to go before the next one opens its own.
        engine::Destroy(window->GetNode());
        Frames(1);
    }
}

TEST_F(ClanTest, FoundingTakesThePriceOnceAndGivesItBackWhenRefused) {
    SignInOnline();
    // One short of the price of 10000. The name "Wolves" is accepted below, so money is the only
    // thing left that can stop the request.
    PlayerInfo::Set(PlayerInfo::Param::Money, 9999.0f);
    CreateClanPopup::ShowStatic();
    ASSERT_TRUE(CreateClanPopup::instance);
    CreateClanPopup* popup = CreateClanPopup::instance.Get();
    // The five characters of "Wolf5" leave the button off; the six of "Wolves" turn it on.
    for (const auto& [name, enabled] : {std::pair{"Wolf5", false}, std::pair{"Wolves", true}}) {
        popup->inputField->SetText(name);
        EXPECT_EQ(popup->createButton->interactable(), enabled) << name;
    }
    popup->Create();
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(CallsOf("CreateClan"), 0u) << "short of silver: nothing is sent";
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 9999.0f);

    server.On("getMyClan", testsupport::ReplyText(kClanColumns, {ClanLine("clan3", "O'Neil's -- \\' ;")}));
    // One-time replies are used up in order, so the first request is refused and the second founds
    // the clan. The lasting getMyClan reply above then supplies the id clan3 that is checked at
    // the end.
    server.Once("CreateClan", {.body = testsupport::ReplyText({"result"}, {{"ERROR_NameExist"}})});
    server.Once("CreateClan", {.body = testsupport::ReplyText({"result"}, {{"DONE"}})});
    PlayerInfo::Set(PlayerInfo::Param::Money, 10000.0f);
    // The refusal returns the full 10000, which is what pays for the second attempt, so the
    // balance is not set again between the passes.
    for (const char* outcome : {"refused", "founded"}) {
        popup->inputField->SetText("O'Neil's -- \\' ;");
        popup->Create();
        EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 0.0f) << "taken as the request goes";
        ASSERT_TRUE(UntilQueueEmpty());
        EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), std::string(outcome) == "refused" ? 10000.0f : 0.0f)
            << outcome;
    }
    const auto creates = server.Calls("CreateClan");
    ASSERT_EQ(creates.size(), 2u);
    // Quotes, dashes, a backslash and a semicolon mean something in query text; the name must
    // still arrive as a single unchanged argument.
    EXPECT_EQ(creates[1].Arg(1).Text(), "O'Neil's -- \\' ;") << "one intact text value";
    EXPECT_EQ(StaticData::PlayerParams.Clan, "clan3");
    EXPECT_FALSE(popup->GetNode()->ActiveSelf());
}

// ---- the leaderboard's clans tab ----

TEST_F(ClanTest, TheLeaderboardListsTheCachedClansAndFramesThePlayersOwn) {
    SignInOnline();
    LeaderboardWindow::ResetForTests();
    // The clans tab and the row templates are registered before the board is instantiated, since
    // the board is built from them.
    ClanWindow::RegisterLeaderboardTab();
    Korvalde::Content::RegisterLeaderboardTemplates(Res());
    StaticData::PlayerParams.Clan = "clan2";
    for (const auto& line : {ClanLine("clan1", "First"), ClanLine("clan2", "Mine"), ClanLine("clan3", "Third")})
        ClanWindow::ClansList.emplace_back(kClanColumns, line);
    // ClanLine gives every clan place 1 and score 120, so distinct values are written over them:
    // places 1, 2, 3 with scores 300, 200, 100.
    for (int32_t i = 0; i < 3; ++i) {
        ClanWindow::ClansList[static_cast<size_t>(i)].Place = i + 1;
        ClanWindow::ClansList[static_cast<size_t>(i)].Score = 300 - 100 * i;
    }
    auto* board = Res().Instantiate("Screens/LeaderboardWindow")->GetComponent<LeaderboardWindow>();
    board->Init();
    board->Show(LeaderboardWindow::LeaderboardShowType::Clans);

    // The rows as the list stacks them: only the shown ones take a place.
    auto shownRows = [&] {
        std::vector<ClanRow*> rows;
        // Walks the siblings of the first row in the order they have under their parent, which is
        // the order on screen, and skips nodes that are not clan rows.
        for (engine::Node* node : board->ClansRows.front()->GetNode()->Parent()->Children())
            if (auto* row = node->GetComponent<ClanRow>(); row && node->ActiveSelf()) rows.push_back(row);
        return rows;
    };
    const std::vector<ClanRow*> rows = shownRows();
    ASSERT_EQ(rows.size(), 3u);
    const char* names[] = {"First", "Mine", "Third"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->place->GetText(), std::to_string(i + 1));
        EXPECT_EQ(rows[i]->name->GetText(), names[i]);
        EXPECT_EQ(rows[i]->exp->GetText(), std::to_string(300 - 100 * i));
        const bool mine = i == 1;
        EXPECT_EQ(rows[i]->GetNode()->GetComponent<engine::ui::Image>()->GetColor(),
                  mine ? board->PlayerFieldColor : board->DefaultFieldColor)
            << i;
    }
    // The border is a node that moves: it is made a child of the player's row, here the second
    // because the player's clan is clan2.
    EXPECT_EQ(board->PlayerBorder->Parent(), rows[1]->GetNode());
    EXPECT_TRUE(board->PlayerBorder->ActiveSelf());
    rows[0]->Click();
    EXPECT_EQ(board->currentType(), LeaderboardWindow::LeaderboardShowType::Clans) << "a tap here does nothing";

    // Leaving the tab must hide both the clan rows and the border, or they would show among the
    // rows of the other list.
    board->Show(LeaderboardWindow::LeaderboardShowType::ShortLeague);
    EXPECT_TRUE(shownRows().empty());
    EXPECT_FALSE(board->PlayerBorder->ActiveSelf());
    LeaderboardWindow::ResetForTests();
}

}  // namespace
}  // namespace socialtest
