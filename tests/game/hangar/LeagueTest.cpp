/*
 * Checks the league button, which shows the player's place, and the window that pays out a league
 * result. A place arrives through the static OnLeagueGet event; the button compares it with the
 * stored one, picks a tint, saves it and then shows it at once or animated. A league result is
 * granted and saved first, and the window merely replays it on a timeline of pauses, counts and
 * clips. The event and the league table are static, so the fixture resets them around each test.
 */
#include "RewardsFixture.h"
#include "game/core/server/ServerLeague.h"
#include "game/core/tables/LeagueList.h"
#include "game/hangar/league/LeagueButton.h"
#include "game/hangar/league/LeagueRewardWindow.h"
#include "game/shared/LeaderboardWindow.h"

#include <optional>

namespace hangarstatus {
namespace {

using Param = PlayerInfo::Param;

class LeagueTest : public RewardsTest {
protected:
    // The button sits on a picture below the template's root. That is why MakeButton searches the
    // children and why tests destroy the button's parent.
    LeagueTest() {
        LeagueList::ResetForTests();
        engine::Resources::Get().RegisterTemplate("Test/LeagueButton", [](engine::Node& root) {
            Korvalde::UI::Layout::ScreenRoot(root, 0);
            Korvalde::Content::BuildLeagueButton(
                Korvalde::UI::Layout::Picture("LeagueButton", &root, {0, 0}, {180, 160}, engine::Color::White())
                    ->GetNode());
        });
    }
    // The event outlives the scene, so a listener left on it could be called during a later test.
    ~LeagueTest() override {
        LeagueList::ResetForTests();
        LeaderboardWindow::OnLeagueGet.RemoveAllListeners();
    }

    LeagueButton* MakeButton() {
        engine::Node* root = engine::Resources::Get().Instantiate("Test/LeagueButton");
        return root->GetComponentInChildren<LeagueButton>(true);
    }
    static std::string Text(const LeagueButton* button) { return button->place->GetText(); }
    static bool Shown(const engine::Ref<engine::ui::Image>& image) { return image->GetNode()->ActiveSelf(); }
};

// A smaller number is a better place: 12 to 8 is a climb, 8 to 12 a fall. With nothing stored, 25
// counts as unchanged and 30 as a fall, as if 25 had been stored. An unchanged place on a new
// button takes the climb's tint.
TEST_F(LeagueTest, TheButtonShowsThePlaceAtOnceOrAnimatedAndTintsByTheClimbOrFall) {
    struct Case {
        std::optional<int32_t> stored;
        int32_t place;
        bool animated;
        bool up;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, 25, false, true},
                                           {std::nullopt, 30, true, false},
                                           {12, 8, true, true},
                                           {8, 12, true, false},
                                           {8, 8, false, true},
                                           {1, 1, false, true}}) {
        SCOPED_TRACE(c.place);
        // The row before has saved its own place, which would otherwise count as this row's stored
        // one.
        engine::Prefs::Get().DeleteKey(LeagueButton::LastPlaceKey);
        if (c.stored) engine::Prefs::Get().SetInt(LeagueButton::LastPlaceKey, *c.stored);
        LeagueButton* button = MakeButton();
        // Until a place arrives the button shows the stored one, or dashes, on the unlit field.
        EXPECT_EQ(Text(button), c.stored ? std::to_string(*c.stored) : "--");
        EXPECT_TRUE(Shown(button->fieldOff));
        EXPECT_FALSE(Shown(button->fieldOn));

        LeaderboardWindow::OnLeagueGet.Invoke(c.place);
        // An animated button must still show something other than the new place right after the
        // event; an unanimated one must show it already.
        EXPECT_EQ(Text(button) == std::to_string(c.place), !c.animated);
        EXPECT_TRUE(Shown(button->fieldOn));
        EXPECT_FALSE(Shown(button->fieldOff));
        EXPECT_EQ(button->fieldOn->GetColor(), c.up ? button->upColor : button->downColor);
        // The place is stored at once and not at the end of the animation, so closing the hangar
        // halfway loses nothing.
        EXPECT_EQ(engine::Prefs::Get().GetInt(LeagueButton::LastPlaceKey), c.place);
        if (c.animated) {
            // At 0.6 s the number is blown up to more than 2.5 times its size; by 2.2 s it is back
            // at 1 with the new place.
            Rt().RunForReal(0.6f);
            EXPECT_GT(button->place->GetNode()->LocalScale().x, 2.5f);
        }
        Rt().RunForReal(1.6f);
        EXPECT_EQ(Text(button), std::to_string(c.place));
        EXPECT_FLOAT_EQ(button->place->GetNode()->LocalScale().x, 1.0f);
        // A button left alive would hear the next row's event and write the stored place as well.
        engine::DestroyImmediate(button->GetNode()->Parent());
    }
}

TEST_F(LeagueTest, TheSamePlaceAgainKeepsItsTintAndAnUnknownPlaceKeepsTheStoredOne) {
    engine::Prefs::Get().SetInt(LeagueButton::LastPlaceKey, 8);
    StaticData::PlayerParams.League = 2;
    LeagueButton* button = MakeButton();
    button->Refresh(12);
    EXPECT_EQ(button->fieldOn->GetColor(), button->downColor);
    // The stored place is now 12, so this is no change. The tint of the fall must stay, and the
    // text is set at once although the first call had begun to animate it.
    button->Refresh(12);
    EXPECT_EQ(button->fieldOn->GetColor(), button->downColor);
    EXPECT_EQ(Text(button), "12");
    EXPECT_EQ(button->icon->GetSprite()->name, "league_gold");

    // A place of -1 means unknown: the field goes dark, but the text and the store keep 12.
    button->Refresh(-1);
    EXPECT_FALSE(Shown(button->fieldOn));
    EXPECT_TRUE(Shown(button->fieldOff));
    EXPECT_EQ(Text(button), "12");
    EXPECT_EQ(engine::Prefs::Get().GetInt(LeagueButton::LastPlaceKey), 12);

    // Once gone, the button hears no more places.
    engine::DestroyImmediate(button->GetNode()->Parent());
    LeaderboardWindow::OnLeagueGet.Invoke(3);
    // The button is what writes this key, so an unchanged 12 shows that it no longer listens.
    EXPECT_EQ(engine::Prefs::Get().GetInt(LeagueButton::LastPlaceKey), 12);
}

// ---- reward window ----

struct Granted {
    float silver = 0.0f;
    float crystals = 0.0f;
};

// Adds up a reward row by currency, since a row is a list of prices; other kinds are left out.
// Reading the server's own table keeps the expectations right when its amounts change.
Granted RowSums(int32_t league, int32_t reward) {
    Granted sums;
    for (const Price& price : ServerLeague::ResultRewards(league, reward)) {
        if (price.Type == Param::Money) sums.silver += price.Value;
        if (price.Type == Param::PremiumMoney) sums.crystals += price.Value;
    }
    return sums;
}

// The league passed in is the one the result led to, and the last league is where the player came
// from: 0 to 1 is a promotion, 2 to 2 a stay, 1 to 0 a demotion. The row paid is that of the new
// league.
TEST_F(LeagueTest, TheResultGrantsTheRowOfTheLeagueItLedToAndCountsItUp) {
    struct Case {
        int32_t league, reward, lastLeague;
    };
    for (const Case& c : std::vector<Case>{
             {1, ServerLeague::Promoted, 0}, {2, ServerLeague::Stayed, 2}, {0, ServerLeague::Demoted, 1}}) {
        SCOPED_TRACE(c.reward);
        PlayerInfo::Set(Param::Money, 100.0f);
        PlayerInfo::Set(Param::PremiumMoney, 10.0f);
        // The sound checks look at the last sound played, so those of the row before must be gone.
        Korvalde::SoundManager::ResetForTests();
        LeagueRewardWindow::ShowStatic(c.league, c.reward, c.lastLeague, true);
        const Granted row = RowSums(c.league, c.reward);
        // Checked before any frame runs: the amount is granted in full by the call, and the count
        // in the window is display alone.
        EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), 100.0f + row.silver);
        EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::PremiumMoney), 10.0f + row.crystals);

        LeagueRewardWindow* window = LeagueRewardWindow::Instance();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->leagueIcon->GetSprite(), LeagueList::GetLeague(c.lastLeague).Icon);
        EXPECT_EQ(window->leagueIconNew->GetSprite(), LeagueList::GetLeague(c.league).Icon);
        // The new icon is prepared with its sprite but stays hidden until the promotion clip
        // reveals it.
        EXPECT_FALSE(window->leagueIconNew->GetNode()->ActiveSelf());
        const bool failed = c.reward == ServerLeague::Demoted;
        EXPECT_EQ(window->leagueRewards->ActiveSelf(), !failed);
        EXPECT_EQ(window->leagueFailText->ActiveSelf(), failed);
        EXPECT_EQ(window->windowHead->GetSprite(), failed ? window->headLose : window->headWon);

        // Show (0.3 s), then one second's pause before the silver counts.
        Rt().RunFor(1.25f);
        if (!failed) {
            // The count starts at 1.3 s, so at 1.25 s the text must still be zero.
            EXPECT_EQ(window->coinText->GetText(), "0");
        }
        Rt().RunFor(1.15f);  // 2.4 s: the failure's clip started at 2.3 s
        const bool played = window->animation->IsPlaying(LeagueRewardWindow::FailClip);
        EXPECT_EQ(played, failed);
        if (failed) {
            EXPECT_EQ(Sounds().back(), "league_defeat");
        } else {
            EXPECT_EQ(window->coinText->GetText(), std::to_string(static_cast<int>(row.silver)));
        }
        Rt().RunFor(1.3f);  // 3.7 s: the promotion's clip started at 3.4 s
        if (!failed) {
            // Crystals come after the silver, and their icon appears just for rows that pay some.
            EXPECT_EQ(window->crystalIcon->ActiveSelf(), row.crystals > 0.0f);
            if (row.crystals > 0.0f) {
                EXPECT_EQ(window->crystalText->GetText(), std::to_string(static_cast<int>(row.crystals)));
            }
        }
        const bool promoted = c.reward == ServerLeague::Promoted;
        EXPECT_EQ(window->animation->IsPlaying(LeagueRewardWindow::UpClip), promoted);
        EXPECT_EQ(window->leagueIconNew->GetNode()->ActiveSelf(), promoted);
        if (promoted) {
            EXPECT_EQ(Sounds().back(), "level_up_window");
        }
        // The window is closed and given time to fade, so that the next row opens it from a hidden
        // state.
        window->Hide();
        Rt().RunFor(0.5f);
        EXPECT_FALSE(window->GetNode()->ActiveSelf());
    }
}

TEST_F(LeagueTest, AResultForAHangarThatIsGoneIsGrantedAndSavedWithoutAWindow) {
    PlayerInfo::Set(Param::Money, 0.0f);
    // The last argument says whether the hangar is still there. With false the reward is paid all
    // the same, and the window exists but stays inactive.
    LeagueRewardWindow::ShowStatic(1, ServerLeague::Promoted, 0, false);
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), RowSums(1, ServerLeague::Promoted).silver);
    EXPECT_FALSE(LeagueRewardWindow::Instance()->GetNode()->ActiveSelf());
    // The week's result comes once: it is in the store before anything else can happen.
    StartProcess();
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), RowSums(1, ServerLeague::Promoted).silver);
}

}  // namespace
}  // namespace hangarstatus
