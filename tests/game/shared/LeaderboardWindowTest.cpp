/*
 * Checks what the leaderboard screen draws from replies handed straight to its static reply
 * handlers, with no server in between. A reply fills a cache that belongs to the class rather than
 * to one window, and Show draws the chosen tab from that cache and the player's profile. The tests
 * that expect rows therefore sign in and hand over the reply before they show the tab. Layout and
 * Shown turn the node tree into short strings, so that a table of cases can compare rows, headers
 * and hidden parts.
 */
#include "LeaderboardFixture.h"
#include "game/shared/LeaderboardPlayerWithButton.h"
#include "game/shared/LeaderboardReward.h"

#include <string>
#include <vector>

namespace leaderboardtest {
namespace {

using ShowType = LeaderboardWindow::LeaderboardShowType;

// `count` weekly rows, the player at `ownPlace`, in reply order from the last place up (the window sorts them).
DataBaseManager::Rows WeekRows(int count, int ownPlace) {
    // The gain falls with the place: of 6 rows, place 1 has 500, place 4 has 200 and the last has
    // 0. An ownPlace of 0 matches no row and so gives a table without the player. The total is
    // 1000 in every row, which the third row's gain never reaches in these tests, so the two
    // cannot be mixed up there.
    std::vector<DataBaseManager::Row> rows;
    for (int place = count; place >= 1; --place)
        rows.push_back({place == ownPlace ? "me" : "", "p" + std::to_string(place), "1000", "us", std::to_string(place),
                        std::to_string(100 * (count - place))});
    return rows;
}

// The list as it reads top to bottom: "P", "S", "D" for the zone headers, place numbers for the rows.
std::string Layout(const LeaderboardWindow& window) {
    std::string shown;
    // Rows and zone headers are children of one node, reached here through the first row, so
    // PlayersRows must not be empty.
    const engine::Node* content = window.PlayersRows.front()->GetNode()->Parent();
    for (const engine::Node* child : content->Children()) {
        // Rows and headers that the current table does not need stay in the list switched off, so
        // a window showing no table reads as an empty string.
        if (!child->ActiveSelf()) continue;
        if (!shown.empty()) shown += " ";
        if (const auto* header = child->GetComponent<LeaderboardReward>()) {
            // A header is known by its position in RewardsRows, 0 to 2, and not by its text; there
            // are letters for three headers only.
            for (size_t i = 0; i < window.RewardsRows.size(); ++i)
                if (window.RewardsRows[i].Get() == header) shown += "PSD"[i];
        } else if (const auto* row = child->GetComponent<LeaderboardPlayer>()) {
            shown += row->place->GetText();
        }
    }
    return shown;
}

// A hidden part reads as "-", which keeps it apart from a visible part with empty text. The cast
// is unchecked, so the part passed in must be a Text. Only the node's own switch counts, not its
// parents'.
std::string Shown(const engine::Component* part) {
    return part->GetNode()->ActiveSelf() ? static_cast<const engine::ui::Text*>(part)->GetText() : "-";
}

// The first five places are promoted and up to five of the rest are demoted, counted from the
// bottom; the middle header appears only when rows remain between them. With 6 rows only place 6
// is demoted, with 10 the two zones meet, and with 11 place 6 is the first to stay.
TEST_F(LeaderboardTest, TheWeeklyZonesFollowTheTableSize) {
    const struct {
        int rows;
        const char* layout;
    } cases[] = {
        {5, "P 1 2 3 4 5"},
        {6, "P 1 2 3 4 5 D 6"},
        {10, "P 1 2 3 4 5 D 6 7 8 9 10"},
        {11, "P 1 2 3 4 5 S 6 D 7 8 9 10 11"},
        {12, "P 1 2 3 4 5 S 6 7 D 8 9 10 11 12"},
    };
    SignInAs("me");
    LeaderboardWindow* window = OpenWindow();
    for (const auto& c : cases) {
        LeaderboardWindow::OnWeekLeagueReply(PlayerColumns(), WeekRows(c.rows, 3));
        window->Show(ShowType::WeekLeague);
        EXPECT_EQ(Layout(*window), c.layout) << c.rows << " rows";
        // The week's gain is what a row counts; the player's own row carries the frame.
        EXPECT_EQ(window->PlayersRows[2]->exp->GetText(), std::to_string(100 * (c.rows - 3)));
        // There is one border for the whole list, moved under the player's row, so its parent
        // tells which row is framed. Index 2 is place 3.
        EXPECT_EQ(window->PlayerBorder->Parent(), window->PlayersRows[2]->GetNode());
        EXPECT_TRUE(window->PlayerBorder->ActiveSelf());
    }
    // The place comes from the reply's own row for the player, and the last reply put it at 3.
    EXPECT_EQ(LeaderboardWindow::GetWeekLeaguePlace(), 3);
}

// Header 0 leads one league up, header 1 keeps the league and header 2 leads one down. At the ends
// of the table there is nowhere to go: bronze's header 2 and master's header 0 lose the league
// text and pay a reward of the player's own league. The coins are then the first item and carry no
// plus, as in "100" against "+ 100".
TEST_F(LeaderboardTest, AZoneHeaderPromisesTheRewardRowOfTheLeagueItLeadsTo) {
    // Bronze (0), silver (1) ... master (5) in the build's table: promotion from bronze pays silver's top row.
    const struct {
        int32_t league;
        size_t header;
        const char* leagueText;
        const char* coins;
        const char* crystals;
    } cases[] = {
        {0, 0, "Move to Silver league", "+ 800", "+ 10"},
        {0, 2, "-", "100", "-"},
        {1, 2, "Move to Bronze league", "+ 100", "-"},
        {1, 1, "-", "400", "-"},
        {5, 0, "-", "8000", "+ 60"},
    };
    SignInAs("me");
    LeaderboardWindow* window = OpenWindow();
    // Twelve rows bring up all three headers, so each case can read the one it needs.
    LeaderboardWindow::OnWeekLeagueReply(PlayerColumns(), WeekRows(12, 1));
    for (const auto& c : cases) {
        // The league is read when the tab is shown, so the one cached reply serves every case.
        StaticData::PlayerParams.League = c.league;
        window->Show(ShowType::WeekLeague);
        const LeaderboardReward& header = *window->RewardsRows[c.header];
        EXPECT_EQ(Shown(header.leagueText.Get()), c.leagueText) << c.league << "/" << c.header;
        EXPECT_EQ(Shown(header.coinsCount.Get()), c.coins) << c.league << "/" << c.header;
        EXPECT_EQ(Shown(header.diamondCount.Get()), c.crystals) << c.league << "/" << c.header;
    }
}

// A negative league means no promise of a move, and a count of zero hides its part. The first
// visible item goes without a plus: with no league and no coins, 5 crystals read "5", not "+ 5".
// When nothing is left, the league text says "No rewards".
TEST_F(LeaderboardTest, ARewardHeaderPutsThePlusOnlyAfterTheFirstItem) {
    LeaderboardWindow* window = OpenWindow();
    LeaderboardReward& header = *window->RewardsRows.front();
    const struct {
        int32_t league, coins, crystals;
        const char *leagueText, *coinsText, *crystalsText;
    } cases[] = {
        {1, 100, 5, "Move to Silver league", "+ 100", "+ 5"},
        {-1, 100, 5, "-", "100", "+ 5"},
        {-1, 0, 5, "-", "-", "5"},
        {-1, 0, 0, "No rewards", "-", "-"},
    };
    for (const auto& c : cases) {
        header.Show(c.league, c.coins, c.crystals);
        EXPECT_EQ(Shown(header.leagueText.Get()), c.leagueText);
        EXPECT_EQ(Shown(header.coinsCount.Get()), c.coinsText);
        EXPECT_EQ(Shown(header.diamondCount.Get()), c.crystalsText);
        // The icon follows the league and not the text: in the last case the text is visible with
        // "No rewards" while the icon is off.
        EXPECT_EQ(header.leagueIcon->GetNode()->ActiveSelf(), c.league >= 0);
    }
}

TEST_F(LeaderboardTest, WithoutASignInNoTabAsksAndEachSaysSo) {
    LeaderboardWindow* window = OpenWindow();
    for (ShowType type : {ShowType::WeekLeague, ShowType::Leaderboard, ShowType::Clans}) {
        window->Show(type);
        EXPECT_EQ(MessageOf(*window), "SIGN IN TO SEE THE RANKINGS");
        EXPECT_FALSE(window->ConnectingDots->ActiveSelf());
    }
    // No command is under way after three shows, so the missing sign-in stopped the requests and
    // not just the drawing.
    EXPECT_FALSE(DataBaseManager::CurrentCommand());
    // This tab gives its own message even to a player who is not signed in.
    window->Show(ShowType::ShortLeague);
    EXPECT_EQ(MessageOf(*window), "COMING SOON");
}

TEST_F(LeaderboardTest, APlayerMissingFromTheWeeklyTableSeesNoRows) {
    SignInAs("me");
    LeaderboardWindow* window = OpenWindow();
    // Place 0 does not exist, so none of the six rows carries the player's id.
    LeaderboardWindow::OnWeekLeagueReply(PlayerColumns(), WeekRows(6, 0));
    window->Show(ShowType::WeekLeague);
    EXPECT_EQ(MessageOf(*window), "Play a battle this week to join your league's table");
    // The zone headers must go as well as the rows, or their letters would stand here.
    EXPECT_EQ(Layout(*window), "");
    EXPECT_EQ(LeaderboardWindow::GetWeekLeaguePlace(), -1);
}

TEST_F(LeaderboardTest, TheWorldTopShowsTotalExperienceAndFramesTheOwnRow) {
    SignInAs("me");
    LeaderboardWindow* window = OpenWindow();
    // The reply comes in the wrong order on purpose: place 1 is second in it and must be drawn
    // first. The gain column is empty, as the world top counts the total.
    LeaderboardWindow::OnWorldTopReply(
        PlayerColumns(), DataBaseManager::Rows(std::vector<DataBaseManager::Row>{
                             {"", "Second", "900", "de", "2", ""}, {"me", "First", "2500", "us", "1", ""}}));
    window->Show(ShowType::Leaderboard);
    EXPECT_EQ(Layout(*window), "1 2");
    EXPECT_EQ(window->PlayersRows[0]->name->GetText(), "First");
    EXPECT_EQ(window->PlayersRows[0]->exp->GetText(), "2500");
    EXPECT_EQ(window->PlayersRows[1]->name->GetText(), "Second");
    EXPECT_EQ(window->PlayerBorder->Parent(), window->PlayersRows[0]->GetNode());
    EXPECT_TRUE(window->TopLeaderboard->ActiveSelf());
    EXPECT_TRUE(window->LeaderboardWorldTab->IsPressed());
}

TEST_F(LeaderboardTest, AnUnreadableRowIsSkippedAndTheRestReplaceTheTableWhole) {
    LeaderboardWindow::OnWorldTopReply(
        PlayerColumns(), DataBaseManager::Rows(std::vector<DataBaseManager::Row>{{"", "Old", "5", "us", "1", ""}}));
    // "12abc" starts with digits but is not a number, and the last row has too few columns. Only B
    // can be read, and Old must be gone, since a new table is not merged with the cached one.
    LeaderboardWindow::OnWorldTopReply(
        PlayerColumns(), DataBaseManager::Rows(std::vector<DataBaseManager::Row>{
                             {"", "A", "12abc", "us", "1", ""}, {"", "B", "7", "us", "2", ""}, {"", "Short", "7"}}));
    ASSERT_EQ(LeaderboardWindow::WorldTop().size(), 1u);
    EXPECT_EQ(LeaderboardWindow::WorldTop()[0].PlayerParams.Name, "B");
    EXPECT_TRUE(log.ContainsSubstring("LeaderboardWindow: a row of the world top cannot be read, it is skipped"));

    // A reply without a table (a network failure) leaves the cache as it was.
    LeaderboardWindow::OnWorldTopReply(std::nullopt, std::nullopt);
    EXPECT_EQ(LeaderboardWindow::WorldTop().size(), 1u);
}

TEST_F(LeaderboardTest, AProfileLeagueOutsideTheTableShowsNoPromiseAndSaysWhy) {
    SignInAs("me");
    // The league table ends at 5, so 9 has no reward row to look up.
    StaticData::PlayerParams.League = 9;
    LeaderboardWindow* window = OpenWindow();
    LeaderboardWindow::OnWeekLeagueReply(PlayerColumns(), WeekRows(6, 1));
    window->Show(ShowType::WeekLeague);
    EXPECT_EQ(Shown(window->RewardsRows[0]->leagueText.Get()), "No rewards");
    EXPECT_TRUE(log.ContainsSubstring("LeaderboardWindow: league 9 is not in the league table, it is ignored"));
}

TEST_F(LeaderboardTest, TheWeeklyReplyRaisesThePlaceEvenForAnEmptyTable) {
    SignInAs("me");
    std::vector<int32_t> places;
    LeaderboardWindow::OnLeagueGet.AddListener([&places](int32_t place) { places.push_back(place); });
    LeaderboardWindow::OnWeekLeagueReply(PlayerColumns(), WeekRows(6, 4));
    LeaderboardWindow::OnWeekLeagueReply(PlayerColumns(), DataBaseManager::Rows(std::vector<DataBaseManager::Row>{}));
    LeaderboardWindow::OnWeekLeagueReply(std::nullopt, std::nullopt);
    // The first reply gives place 4 and the empty table gives -1. The failed reply raises nothing,
    // or there would be a third entry.
    EXPECT_EQ(places, (std::vector<int32_t>{4, -1}));
    EXPECT_TRUE(LeaderboardWindow::LeagueReceived());
}

TEST_F(LeaderboardTest, ARowsButtonShowsOnlyWithAnActionAndHandsItTheRowsPlayer) {
    engine::Node* node = engine::Node::Create("Row");
    // Only the button and its text are wired up, so Show has to cope with a row whose other parts
    // are unset.
    auto* row = node->AddComponent<LeaderboardPlayerWithButton>();
    row->button.Reset(engine::Node::Create("Button", node)->AddComponent<AnimatedButton>());
    row->buttonText.Reset(engine::Node::Create("Text", node)->AddComponent<engine::ui::Text>());
    DataBaseManager::PlayerSnapshot member;
    member.PlayerParams.Name = "Member";
    std::vector<std::string> kicked;

    row->Show(2, 40, member, engine::Color::White(), nullptr, nullptr, "");
    EXPECT_FALSE(row->button->GetNode()->ActiveSelf());
    // A click on a row without an action must do nothing.
    row->OnButtonClick();
    row->Show(
        2, 40, member, engine::Color::White(), nullptr,
        [&kicked](const DataBaseManager::PlayerSnapshot& p) { kicked.push_back(p.PlayerParams.Name); }, "Kick");
    EXPECT_TRUE(row->button->GetNode()->ActiveSelf());
    EXPECT_EQ(row->buttonText->GetText(), "Kick");
    row->OnButtonClick();
    EXPECT_EQ(kicked, std::vector<std::string>{"Member"});
}

}  // namespace
}  // namespace leaderboardtest
