// The hangar clicked through in the program's window: every screen the bars lead to opens where the person clicks,
// is drawn over the hangar, and its own close or back button brings the bars back.
#include "HangarWindowFixture.h"

#include "engine/text/DateTime.h"
#include "game/core/common/Constants.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/store/SavePrefs.h"
#include "game/hangar/bars/HungarTopBarNameField.h"
#include "game/hangar/clans/ClanWindow.h"
#include "game/hangar/fuel/FuelController.h"
#include "game/hangar/fuel/FuelInfoWindow.h"
#include "game/hangar/levelups/LevelUpWindow.h"
#include "game/hangar/missions/MissionChooseWindow.h"
#include "game/hangar/notices/NotAwaibleWindow.h"
#include "game/hangar/profile/FlagsMenu.h"
#include "game/hangar/profile/PlayerInfoWindow.h"
#include "game/hangar/profile/PlayerNameWindow.h"
#include "game/hangar/settings/SettingsWindow.h"
#include "game/hangar/shops/CamouflagesShopWindow.h"
#include "game/hangar/shops/PremiumShopWindow.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/hangar/technologies/TechnoWindow.h"
#include "game/interface/PopupWindow.h"
#include "game/shared/InfoWindow.h"
#include "game/shared/LeaderboardWindow.h"
#include "game/shared/NameTextField.h"
#include "game/shared/QualityWindow.h"

namespace hangarwindow {
namespace {

// Where a click lands: a widget's name, searched under the object a scope gives (everywhere without a scope).
struct Step {
    // A function rather than a node, because the table of steps is built before a scene is loaded:
    // the object is looked up at the moment of the click. Null means that the whole scene is
    // searched.
    engine::Node* (*scope)();
    const char* widget;
};

// The object of the first T, shown or not.
template <class T>
engine::Node* Of() {
    // The argument true takes in hidden objects as well, so a caller can get hold of a closed
    // window and ask whether it is active.
    T* found = engine::FindObjectOfType<T>(true);
    return found ? found->GetNode() : nullptr;
}

// One round trip from the bars to a screen and home again: the open steps are clicked in order,
// screen() gives the object that has to appear, and the close steps lead back. A screen reached
// through another needs a close step for both: "graphics_quality" closes itself first and then the
// settings.
struct ScreenCase {
    const char* name;
    std::vector<Step> open;
    engine::Node* (*screen)();
    std::vector<Step> close;
    // Run before the hangar is entered, and once it is up.
    void (*before)() = nullptr;
    void (*entered)() = nullptr;
};

// The premium button shows once the premium tutorial is done.
void PremiumTutorialDone() {
    // Stored through the `before` hook, so the value is already there when the hangar loads.
    Korvalde::SavePrefs::SetInt("PremiumTutorial_complete", 1, false);
}

// Signed in, and the server answered a ping.
void Online() {
    // Both handlers take a reply as a list of column names and a list of rows: here one column
    // "id" and one row holding "player7f3a". The fixture's destructor resets both classes, so this
    // state does not reach the next test.
    GameCenterManager::OnKorvaldeAuthenticate(std::vector<std::string>{"id"},
                                              std::vector<std::vector<std::string>>{{"player7f3a"}});
    DataBasePing::HandleCheck(std::vector<std::string>{"version"}, std::vector<std::vector<std::string>>{{"1.0.0"}});
}

// A click demands exactly one active widget of its name, and names like "BackButton" recur from
// screen to screen, so the close steps are scoped to their window. The two premium cases make the
// same click and differ in Online(): with it the shop is expected, without it a popup.
const ScreenCase kScreens[] = {
    {"mission_choice", {{nullptr, "FightButton"}}, Of<MissionChooseWindow>, {{Of<MissionChooseWindow>, "BackButton"}}},
    {"tank_shop", {{nullptr, "GarageButton"}}, Of<TankShopWindow>, {{Of<TankShopWindow>, "BackButton"}}},
    {"technology_shop", {{nullptr, "TechnoButton"}}, Of<TechnoWindow>, {{Of<TechnoWindow>, "BackButton"}}},
    {"camouflages",
     {{nullptr, "CamouflagesButton"}},
     Of<CamouflagesShopWindow>,
     {{Of<CamouflagesShopWindow>, "BackButton"}}},
    {"settings", {{nullptr, "SettingsButton"}}, Of<SettingsWindow>, {{Of<SettingsWindow>, "BackButton"}}},
    {"graphics_quality",
     {{nullptr, "SettingsButton"}, {Of<SettingsWindow>, "QualityButton"}},
     Of<QualityWindow>,
     {{Of<QualityWindow>, "BackButton"}, {Of<SettingsWindow>, "BackButton"}}},
    {"profile", {{Of<HungarTopBar>, "PlayerName"}}, Of<PlayerInfoWindow>, {{Of<PlayerInfoWindow>, "BackButton"}}},
    {"name",
     {{Of<HungarTopBar>, "PlayerName"}, {Of<PlayerInfoWindow>, "ChangeNameButton"}},
     Of<PlayerNameWindow>,
     {{Of<PlayerNameWindow>, "AcceptButton"}, {Of<PlayerInfoWindow>, "BackButton"}}},
    {"flag",
     {{Of<HungarTopBar>, "PlayerName"},
      {Of<PlayerInfoWindow>, "ChangeNameButton"},
      {Of<PlayerNameWindow>, "FlagButton"}},
     Of<FlagsMenu>,
     {{Of<FlagsMenu>, "Flag1"}, {Of<PlayerNameWindow>, "AcceptButton"}, {Of<PlayerInfoWindow>, "BackButton"}}},
    {"fuel", {{Of<HungarTopBar>, "FuelGauge"}}, Of<FuelInfoWindow>, {{Of<FuelInfoWindow>, "CloseButton"}}},
    {"silver_info", {{Of<HungarTopBar>, "SilverCounter"}}, Of<InfoWindow>, {{Of<InfoWindow>, "CloseButton"}}},
    {"crystal_info", {{Of<HungarTopBar>, "CrystalCounter"}}, Of<InfoWindow>, {{Of<InfoWindow>, "CloseButton"}}},
    {"not_available", {{nullptr, "CardsButton"}}, Of<NotAwaibleWindow>, {{Of<NotAwaibleWindow>, "OkButton"}}},
    {"leaderboard",
     {{Of<HungarBottomBar>, "LeagueButton"}},
     Of<LeaderboardWindow>,
     {{Of<LeaderboardWindow>, "BackButton"}}},
    {"clans", {{Of<HungarBottomBar>, "ClanButton"}}, Of<ClanWindow>, {{Of<ClanWindow>, "BackButton"}}},
    {"leaderboard_from_top_bar",
     {{Of<HungarTopBar>, "LeaderboardButton"}},
     Of<LeaderboardWindow>,
     {{Of<LeaderboardWindow>, "BackButton"}}},
    {"currency_shop", {{Of<HungarTopBar>, "ShopButton"}}, Of<ShopWindow>, {{Of<ShopWindow>, "BackButton"}}},
    {"currency_shop_crystals",
     {{Of<HungarTopBar>, "ShopButton"}, {Of<ShopWindow>, "Tab1"}},
     Of<ShopWindow>,
     {{Of<ShopWindow>, "BackButton"}}},
    {"premium_shop",
     {{Of<HungarBottomBar>, "PremButton"}},
     Of<PremiumShopWindow>,
     {{Of<PremiumShopWindow>, "BackButton"}},
     PremiumTutorialDone,
     Online},
    {"premium_shop_offline",
     {{Of<HungarBottomBar>, "PremButton"}},
     Of<PopupWindow>,
     {{Of<PopupWindow>, "ConfirmButton"}},
     PremiumTutorialDone},
};

class HangarWindowScreensTest : public HangarWindowTest {
protected:
    // Resolves the step's scope, then clicks. A scope function that finds nothing fails here,
    // because Click() takes a null scope as the whole scene and could hit a widget of the same
    // name elsewhere.
    bool Press(const Step& step) {
        engine::Node* scope = nullptr;
        if (step.scope) {
            scope = step.scope();
            EXPECT_NE(scope, nullptr) << "no object holds " << step.widget;
            if (!scope) return false;
        }
        return Click(step.widget, scope);
    }

    // The bottom bar's opaque battle button: drawn as before once the bar is back (the hangar behind the bars'
    // see-through strips moves with the camera).
    static const engine::ui::RectTransform& FightButton() { return *Widgets("FightButton").at(0); }
};

// One screen per case: each enters the hangar afresh, so a case stays short even under the sanitizers.
class HangarWindowScreenTest : public HangarWindowScreensTest, public testing::WithParamInterface<ScreenCase> {};

// Takes a picture of home, clicks the way in, checks that the screen is active and visibly drawn,
// clicks the way out and compares with home again. A failed step ends the case at once, as the
// later clicks depend on it.
TEST_P(HangarWindowScreenTest, OpensOverTheHangarWhereClickedAndItsOwnButtonBringsTheBarsBack) {
    const ScreenCase& entry = GetParam();
    ASSERT_TRUE(window);
    if (entry.before) entry.before();
    ASSERT_TRUE(EnterHangar());
    if (entry.entered) entry.entered();
    // What the clicks log is checked.
    log.Clear();
    Snapshot("hangar");
    const engine::PixelBuffer home = engine::ScreenCapture::ReadScreen();

    for (const Step& step : entry.open) {
        ASSERT_TRUE(Press(step));
        // Time for the window a step opened to come up, since the next step may look for its
        // button inside that window.
        Settle(0.6f);
    }
    engine::Node* screen = entry.screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunUntil([screen] { return screen->ActiveInHierarchy(); }, 2.0f));
    Settle();
    // More than a fifth of the pixels in the screen's rectangle must differ from home: of 500 by
    // 800, which is 400,000, more than 80,000. A rectangle wholly outside the picture counts as 0
    // and fails too.
    EXPECT_GT(ChangedShare(home, *engine::ui::RectTransform::Find(*screen)), 0.2f) << "the screen is drawn";
    Snapshot(entry.name);

    for (const Step& step : entry.close) {
        ASSERT_TRUE(Press(step));
        Settle(0.6f);
    }
    // The same node is asked again, which relies on closing to hide a screen and not destroy it.
    EXPECT_TRUE(RunUntil([screen] { return !screen->ActiveInHierarchy(); }, 3.0f)) << "the screen went away";
    EXPECT_TRUE(BarsAreBack());
    Settle();
    // Fewer than two in a hundred pixels may differ: of a button of 200 by 100, or 20,000 pixels,
    // fewer than 400.
    EXPECT_LT(ChangedShare(home, FightButton()), 0.02f) << "the bottom bar shows as before";
    // Compared with an empty list, not by its size, so a failure prints the logged texts.
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
}

// GoogleTest takes only letters, digits and underscores in such a name and wants no two alike,
// which binds the names in kScreens.
INSTANTIATE_TEST_SUITE_P(Screens, HangarWindowScreenTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_F(HangarWindowScreensTest, TheWindowsEscapeClosesAScreenAsItsBackButtonDoes) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(EnterHangar());
    log.Clear();
    // The window's Escape is the device's back key.
    ASSERT_TRUE(Click("GarageButton"));
    ASSERT_TRUE(RunUntil([] { return Of<TankShopWindow>()->ActiveInHierarchy(); }, 2.0f));
    window->Post({engine::Window::PostedEvent::Kind::Escape, {}});
    Settle();
    // Both must hold at the same moment: the shop hidden and the bottom bar the current screen
    // again.
    EXPECT_TRUE(RunUntil([] { return !Of<TankShopWindow>()->ActiveInHierarchy() && BarsAreBack(); }, 3.0f));
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
}

TEST_F(HangarWindowScreensTest, ANameTypedIntoTheNameWindowIsStoredAndShownInTheTopBar) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(EnterHangar());
    log.Clear();
    ASSERT_TRUE(Press({Of<HungarTopBar>, "PlayerName"}));
    Settle(0.6f);
    ASSERT_TRUE(Press({Of<PlayerInfoWindow>, "ChangeNameButton"}));
    Settle(0.6f);
    ASSERT_TRUE(RunUntil([] { return Of<PlayerNameWindow>()->ActiveInHierarchy(); }, 2.0f));
    Settle();

    using Kind = engine::Window::PostedEvent::Kind;
    auto key = [&](int32_t symbol, uint16_t modifiers = 0) {
        window->Post({Kind::KeyDown, {}, symbol, modifiers});
        window->Post({Kind::KeyUp, {}, symbol, modifiers});
    };
    ASSERT_TRUE(Click("InputField", Of<PlayerNameWindow>()));
    // Select all, then delete: this empties the field of the name the player already has,
    // "Returning", so the typed text is not added to it.
    key('a', engine::Window::Ctrl);
    key(engine::Window::Keys::Backspace);
    WindowFrame();
    EXPECT_FALSE(Of<PlayerNameWindow>()->GetComponent<PlayerNameWindow>()->Button->interactable())
        << "an empty name cannot be accepted";
    // 31 characters, of which 24 are kept. The Cyrillic letters show that characters are counted
    // and not bytes: each of the three takes two bytes in UTF-8, so a cut at 24 bytes would
    // already end after "very".
    window->Post({Kind::Text, {}, 0, 0, "Typist Жук and a very long tail"});
    Settle(0.3f);
    Snapshot("name_typed");
    ASSERT_TRUE(Press({Of<PlayerNameWindow>, "AcceptButton"}));
    Settle(0.6f);
    ASSERT_TRUE(Press({Of<PlayerInfoWindow>, "BackButton"}));
    Settle();
    EXPECT_TRUE(RunUntil([] { return BarsAreBack(); }, 3.0f));

    // The accepted name is cut to as many characters as a name may have.
    const std::string stored = "Typist Жук and a very lo";
    EXPECT_EQ(StaticData::PlayerParams.Name, stored);
    // The stored value alone would not show that the bar was refreshed, so its label is compared
    // as well.
    auto* top = engine::FindObjectOfType<HungarTopBar>();
    ASSERT_TRUE(top && top->PlayerName && top->PlayerName->name);
    EXPECT_EQ(top->PlayerName->name->text(), stored);
    Snapshot("name_in_top_bar");
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
}

TEST_F(HangarWindowScreensTest, ButtonsOfScreensStillToComeLeaveTheHangarAsItWas) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(EnterHangar());
    log.Clear();  // as above: only what the clicks log counts
    // The offer's button shows only while an offer runs; it is clicked all the same.
    for (auto* sale : engine::FindObjectsOfType<engine::ui::RectTransform>(true))
        if (sale->GetNode()->Name() == "SaleButton") sale->GetNode()->SetActive(true);
    Settle();
    const engine::PixelBuffer home = engine::ScreenCapture::ReadScreen();

    const Step stays[] = {
        // The starter offer is not available to this player, so its button shows nothing.
        {Of<HungarBottomBar>, "SaleButton"},
    };
    for (const Step& step : stays) {
        SCOPED_TRACE(step.widget);
        ASSERT_TRUE(Press(step));
        Settle();
        EXPECT_TRUE(BarsAreBack());
        EXPECT_LT(ChangedShare(home, FightButton()), 0.02f) << "the bottom bar shows as before";
    }
    // Checked here, so what the mission choice logs below does not count.
    EXPECT_EQ(Errors(log), std::vector<std::string>{});

    // Still usable: the mission choice opens and closes.
    ASSERT_TRUE(Click("FightButton"));
    ASSERT_TRUE(
        RunUntil([] { return Of<MissionChooseWindow>() && Of<MissionChooseWindow>()->ActiveInHierarchy(); }, 2.0f));
    Settle();
    ASSERT_TRUE(Click("BackButton", Of<MissionChooseWindow>()));
    EXPECT_TRUE(RunUntil([] { return BarsAreBack(); }, 3.0f));
}

TEST_F(HangarWindowScreensTest, BackFromElsewhereTheHangarOpensOnItsBarsAndShowsTheGainAndTheLevelUpWindow) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(EnterHangar());
    const int32_t level = StaticData::PlayerParams.Level;
    // The gain goes 10 past the next level. If that level takes 300 and the player has 50, toNext
    // is 250, 260 are added, and of the 310 exactly 10 are left once the level is paid, which the
    // end of the test expects.
    const float toNext = Constants::ExpToLevel(level + 1) - PlayerInfo::Get(PlayerInfo::Param::Experience);
    PlayerInfo::Add(PlayerInfo::Param::Experience, toNext + 10.0f);

    // The navigation outlived the first hangar: the second one opens on its bottom bar all the same.
    ASSERT_TRUE(engine::SceneManager::LoadScene("Hungar"));
    ASSERT_TRUE(RunUntil(
        [] {
            auto* panel = engine::FindObjectOfType<ExperienceWindow>();
            return panel && panel->GetNode()->ActiveInHierarchy();
        },
        3.0f));
    EXPECT_TRUE(RunUntil([] { return BarsAreBack(); }, 1.0f));
    Settle(0.3f);
    Snapshot("experience_panel");
    ASSERT_TRUE(RunUntil([] { return Of<LevelUpWindow>() && Of<LevelUpWindow>()->ActiveInHierarchy(); }, 4.0f));
    Settle();
    Snapshot("level_up");
    EXPECT_EQ(StaticData::PlayerParams.Level, level + 1);

    // The first tap shows the reward, further taps the pages the level unlocks, the last closes.
    for (int taps = 0; taps < 6 && Of<LevelUpWindow>()->ActiveInHierarchy(); ++taps) {
        ASSERT_TRUE(Click("NextButton", Of<LevelUpWindow>()));
        Settle(0.8f);
        if (taps == 0) Snapshot("level_up_reward");
    }
    // The loop makes six taps at the most, so a window that does not close fails here instead of
    // being tapped for ever.
    EXPECT_FALSE(Of<LevelUpWindow>()->ActiveInHierarchy());
    // Searched without hidden objects, unlike Of(), so finding none means that the panel no longer
    // shows.
    EXPECT_TRUE(RunUntil([] { return !engine::FindObjectOfType<ExperienceWindow>(); }, 4.0f)) << "the panel hid";
    EXPECT_FLOAT_EQ(PlayerInfo::Get(PlayerInfo::Param::Experience), 10.0f);

    ASSERT_TRUE(BarsAreBack());
    ASSERT_TRUE(Click("GarageButton"));
    EXPECT_TRUE(RunUntil([] { return Of<TankShopWindow>()->ActiveInHierarchy(); }, 2.0f)) << "the bars lead on";
}

TEST_F(HangarWindowScreensTest, TheHangarHasOneFuelGaugeSoFuelComesBackOneUnitPerTenMinutes) {
    ASSERT_TRUE(window);
    // A clock that stands still, so the time the test itself takes adds nothing to the 601 seconds
    // below.
    engine::text::DateTime now = engine::text::DateTime::FromUnixSeconds(1'800'000'000);
    engine::text::DateTime::SetUtcNowSource([&now] { return now.Ticks(); });
    PlayerInfo::Set(PlayerInfo::Param::Fuel, 3.0f);
    // Saved before the hangar loads. 601 seconds are one unit's 600 and one to spare, so 3 becomes
    // 4; a second gauge could count the same ten minutes again.
    Korvalde::SavePrefs::Set<int64_t>(FuelController::LastFuelKey, now.AddSeconds(-601.0).Ticks(), true);
    ASSERT_TRUE(EnterHangar());
    Settle(1.5f);
    EXPECT_EQ(engine::FindObjectsOfType<FuelController>().size(), 1u);
    EXPECT_FLOAT_EQ(PlayerInfo::Get(PlayerInfo::Param::Fuel), 4.0f);
    engine::text::DateTime::SetUtcNowSource({});
}

}  // namespace
}  // namespace hangarwindow
