/*
 * Drives the hangar's experience panel and the level-up window with chosen player state and checks
 * what they show, pay and leave behind. A test sets level and experience, enters the hangar by
 * building a new panel, and runs frames while the panel plays the gain and opens windows. The
 * static ExperienceWindow::_lastExp links one panel to the next: a later entry plays the
 * difference from it, while the first entry of a run has nothing to compare with and settles at
 * once. The last two tests skip the panel and initialise the window's pages directly.
 */
#include "ExperienceFixture.h"
#include "engine/core/Find.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/common/Constants.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/hangar/levelups/LevelUpWindow.h"
#include "game/interface/TemplateLayout.h"

#include <algorithm>

namespace hangarstatus {
namespace {

using Param = PlayerInfo::Param;

class ExperienceTest : public StatusTest {
protected:
    static float Exp() { return PlayerInfo::Get(Param::Experience); }
    static int32_t Level() { return StaticData::PlayerParams.Level; }
    // The experience that leads from level - 1 to level. Experience counts from the last level-up,
    // so a player at level 3 fills Bar(4) first and starts on Bar(5) with what is left over.
    static float Bar(int32_t level) { return Constants::ExpToLevel(level); }
    static float LevelsGained() { return PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::LevelGained); }

    // A hangar entry: a new panel, initialised as the hangar's start routine does.
    ExperienceWindow* EnterHangar() {
        engine::Node* canvas = engine::Node::Create("Hangar");
        Korvalde::UI::Layout::ScreenRoot(*canvas, 0);
        ExperienceWindow* panel = Korvalde::Content::BuildExperiencePanel(canvas, {0.0f, 0.0f});
        *panel->OnHide = [this] { ++hides; };
        // OnHide is hooked up before Init because Init itself hides the panel when there is no
        // gain to play; hooked up later, the counter would miss that call.
        panel->Init();
        return panel;
    }
    static LevelUpWindow* Popup() { return engine::FindObjectOfType<LevelUpWindow>(true); }
    // The null check comes first: until a level-up has been played there may be no window at all.
    static bool PopupShown() { return Popup() && Popup()->GetNode()->ActiveSelf(); }
    // Counts requests for the window's sound, so windows that have hidden again are still
    // included.
    int WindowsShown() { return static_cast<int>(std::count(Sounds().begin(), Sounds().end(), "level_up_window")); }

    // Plays until a level-up window shows (true) or the display ends.
    bool PlayUntilPopup() {
        // The limit of 600 frames ends the loop when no further window comes, so a false result
        // also means the display had that long to finish.
        for (int i = 0; i < 600 && !PopupShown(); ++i)
            Frames(1);
        return PopupShown();
    }
    // Taps through the pages until the window has hidden.
    void TapThrough() {
        // The taps are limited so that a window that stays open ends in the assertion below and
        // not in an endless loop. The run after a tap gives the page change time before the next
        // one.
        for (int i = 0; i < 8 && PopupShown(); ++i) {
            Popup()->NextStep();
            Rt().RunForReal(0.5f);
        }
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_FALSE(PopupShown());
    }

    // Shared by the panels of one test, so a second entry adds to the first one's count unless the
    // test sets it back to 0.
    int hides = 0;
};

TEST_F(ExperienceTest, TheFirstEntryOfARunSettlesPendingLevelsSilently) {
    struct Case {
        const char* what;
        int32_t level;
        float exp;
        int32_t level_after;
        float exp_after;
    };
    // The second case starts at level 3 with Bar(4) + Bar(5) + 10: Bar(4) goes for level 4, Bar(5)
    // for level 5, and 10 is left. The third stops one point short of level 4 and must change
    // nothing.
    const std::vector<Case> cases{
        {"one level", 3, Bar(4) + 50.0f, 4, 50.0f},
        {"two levels", 3, Bar(4) + Bar(5) + 10.0f, 5, 10.0f},
        {"none", 3, Bar(4) - 1.0f, 3, Bar(4) - 1.0f},
    };
    for (const Case& c : cases) {
        // Clears the static state, so that this pass of the loop counts as the first entry of a
        // run again.
        ExperienceWindow::ResetForTests();
        hides = 0;
        StaticData::PlayerParams.Level = c.level;
        PlayerInfo::Set(Param::Experience, c.exp);
        const float gainedBefore = LevelsGained();
        ExperienceWindow* panel = EnterHangar();
        EXPECT_EQ(Level(), c.level_after) << c.what;
        EXPECT_FLOAT_EQ(Exp(), c.exp_after) << c.what;
        EXPECT_FLOAT_EQ(LevelsGained() - gainedBefore, static_cast<float>(c.level_after - c.level)) << c.what;
        EXPECT_FLOAT_EQ(ExperienceWindow::_lastExp, c.exp_after) << c.what;
        EXPECT_FLOAT_EQ(panel->LevelFill->FillAmount(), c.exp_after / Bar(c.level_after + 1)) << c.what;
        EXPECT_EQ(panel->LevelText->GetText(), "Lv. " + std::to_string(c.level_after)) << c.what;
        EXPECT_FALSE(panel->isActive()) << c.what;
        EXPECT_EQ(hides, 1) << c.what;
        // Destroys the canvas, the panel's parent, so that no panel of an earlier case is left in
        // the scene for the next one.
        engine::DestroyImmediate(panel->GetNode()->Parent());
    }
    // Gives a wrongly started display time to open a window before its absence is checked.
    Rt().RunFor(3.0f);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(WindowsShown(), 0);

    // Back from a battle without a gain: the panel hides at once.
    hides = 0;
    // No reset precedes this entry: _lastExp still holds Bar(4) - 1 from the last case and the
    // experience is the same, so the gain is 0.
    ExperienceWindow* panel = EnterHangar();
    EXPECT_FALSE(panel->isActive());
    EXPECT_EQ(hides, 1);
}

TEST_F(ExperienceTest, AGainAcrossTwoLevelsOpensAWindowAndPaysARewardForEachAndEndsAtTheRest) {
    StaticData::PlayerParams.Level = 3;
    PlayerInfo::Set(Param::Experience, 10.0f);
    EnterHangar();
    // A battle adds experience that passes level 4 and level 5.
    PlayerInfo::Set(Param::Experience, Bar(4) + Bar(5) + 30.0f);
    PlayerInfo::Set(Param::Fuel, 3.0f);
    const float money = PlayerInfo::Get(Param::Money);
    const float crystals = PlayerInfo::Get(Param::PremiumMoney);
    const float gainedBefore = LevelsGained();

    ExperienceWindow* panel = EnterHangar();
    EXPECT_TRUE(panel->isActive());
    // The gain is measured from the 10 points of the first entry: Bar(4) + Bar(5) + 30 - 10.
    EXPECT_EQ(panel->ExpCount->GetText(), engine::text::FormatNumber(Bar(4) + Bar(5) + 20.0f, "F0"));
    // The heading still names the old level, as no level-up has been played yet.
    EXPECT_EQ(panel->HeadText->GetText(), "LEVEL 3");

    ASSERT_TRUE(PlayUntilPopup());
    EXPECT_EQ(Level(), 4);
    EXPECT_EQ(Popup()->levelText->GetText(), "4");
    // Level 4 pays a full tank and 450 silver at once.
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), money + 450.0f);
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Fuel), 12.0f);
    // The price of level 4 is already taken off while its window is open; what remains is Bar(5) +
    // 30, enough for one more level.
    EXPECT_FLOAT_EQ(Exp(), Bar(5) + 30.0f);
    EXPECT_FLOAT_EQ(panel->LevelFill->FillAmount(), 0.0f);
    TapThrough();

    // The first reward filled the tank, so it is lowered again to make the second refill visible.
    PlayerInfo::Set(Param::Fuel, 3.0f);
    ASSERT_TRUE(PlayUntilPopup());
    EXPECT_EQ(Level(), 5);
    EXPECT_EQ(Popup()->levelText->GetText(), "5");
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::PremiumMoney), crystals + 5.0f);
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), money + 450.0f);
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Fuel), 12.0f);
    EXPECT_FLOAT_EQ(Exp(), 30.0f);
    TapThrough();

    // No third window comes, and the frames spent waiting let the bar run on to its end.
    EXPECT_FALSE(PlayUntilPopup());
    EXPECT_EQ(WindowsShown(), 2);
    EXPECT_EQ(Level(), 5);
    EXPECT_FLOAT_EQ(Exp(), 30.0f);
    EXPECT_FLOAT_EQ(ExperienceWindow::_lastExp, 30.0f);
    EXPECT_NEAR(panel->LevelFill->FillAmount(), 30.0f / Bar(6), 1e-5f);
    EXPECT_FLOAT_EQ(LevelsGained() - gainedBefore, 2.0f);
    EXPECT_FALSE(panel->isActive());
    // One hide comes from the first entry, which had no gain, and one from the end of this
    // display.
    EXPECT_EQ(hides, 2);
}

// Level, remaining experience and reward must already be in the player's state when the window
// opens, because quitting gives the display no chance to finish.
TEST_F(ExperienceTest, QuittingWithTheLevelUpWindowOpenKeepsTheRestOfTheGain) {
    StaticData::PlayerParams.Level = 3;
    PlayerInfo::Set(Param::Experience, 10.0f);
    EnterHangar();
    PlayerInfo::Set(Param::Experience, Bar(4) + 40.0f);
    const float money = PlayerInfo::Get(Param::Money);
    EnterHangar();
    ASSERT_TRUE(PlayUntilPopup());

    // The game is closed while the window is open, and started again on the same device.
    StartProcess();
    EXPECT_EQ(Level(), 4);
    EXPECT_FLOAT_EQ(Exp(), 40.0f);
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), money + 450.0f);
    // The old panel went with the old runtime, so a new one is built. The 40 points left do not
    // reach level 5, and the level stays at 4.
    ExperienceWindow* panel = EnterHangar();
    EXPECT_EQ(Level(), 4);
    EXPECT_FLOAT_EQ(ExperienceWindow::_lastExp, 40.0f);
    EXPECT_NEAR(panel->LevelFill->FillAmount(), 40.0f / Bar(5), 1e-5f);
}

TEST_F(ExperienceTest, TheRewardPagePaysTheLevelsRewardAndAnnouncesANewRank) {
    engine::Node* copy = engine::Resources::Get().Instantiate(LevelUpWindow::TemplateName);
    auto* popup = copy->GetComponentInChildren<LevelUpWindow>(true);
    popup->Init(false);
    struct Case {
        int32_t level;
        bool rank;
        const char* money;     // empty: hidden
        const char* crystals;  // empty: hidden
        float silverAdded, crystalsAdded;
    };
    for (const Case& c : std::vector<Case>{{10, false, "", "10 crystals", 0, 10},
                                           {11, false, "1150 silver", "", 1150, 0},
                                           {5, true, "", "5 crystals", 0, 5}}) {
        // Fuel starts at 1 in each case, so reaching 12 shows that this level's page filled the
        // tank.
        PlayerInfo::Set(Param::Fuel, 1.0f);
        const float money = PlayerInfo::Get(Param::Money);
        const float crystals = PlayerInfo::Get(Param::PremiumMoney);
        LevelUpWindowRewardsField& page = *popup->rewards;
        // Init both fills the page and pays the reward; calling it twice for one level would pay
        // twice.
        page.Init(c.level);
        EXPECT_TRUE(page.Active()) << c.level;
        EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Fuel), 12.0f) << c.level;
        EXPECT_EQ(page.fuelText->GetText(), "Full tank of fuel");
        EXPECT_EQ(page.moneyObject->ActiveSelf(), *c.money != '\0') << c.level;
        if (*c.money) {
            EXPECT_EQ(page.moneyCount->GetText(), c.money);
        }
        EXPECT_EQ(page.crystalObject->ActiveSelf(), *c.crystals != '\0') << c.level;
        if (*c.crystals) {
            EXPECT_EQ(page.crystalCount->GetText(), c.crystals);
        }
        // Balances add up over the cases, so the reward is checked as a difference from the values
        // read before Init.
        EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money) - money, c.silverAdded) << c.level;
        EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::PremiumMoney) - crystals, c.crystalsAdded) << c.level;
        EXPECT_EQ(page.rankObject->ActiveSelf(), c.rank) << c.level;
        if (c.rank) {
            EXPECT_EQ(page.rankText->GetText(), "New rank:  Sergeant");
        }
    }
}

TEST_F(ExperienceTest, TheUnlockPagesFillOnlyAsManySlotsAsTheLevelUnlocks) {
    engine::Node* copy = engine::Resources::Get().Instantiate(LevelUpWindow::TemplateName);
    auto* popup = copy->GetComponentInChildren<LevelUpWindow>(true);
    popup->Init(false);
    // Level 5 unlocks one tank and one map in the tables; level 4 neither.
    popup->tanks->Init(5);
    // The levels go in as arguments; the player's own level plays no part in this test.
    popup->maps->Init(5);
    EXPECT_TRUE(popup->tanks->Active());
    EXPECT_TRUE(popup->maps->Active());
    // Counts the slots that are switched on, since unused slots stay among the parent's children
    // as inactive nodes.
    auto shownSlots = [](engine::Node* parent) {
        int shown = 0;
        for (engine::Node* child : parent->Children())
            shown += child->ActiveSelf() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(shownSlots(popup->tanks->tanksParent.Get()), 1);
    EXPECT_EQ(shownSlots(popup->maps->mapsParent.Get()), 1);
    // The same pages are used again, so this also checks that what level 5 switched on goes away.
    popup->tanks->Init(4);
    popup->maps->Init(4);
    EXPECT_FALSE(popup->tanks->Active());
    EXPECT_FALSE(popup->maps->Active());
    // The marks run against the index: 0 gives III and 2 gives I. An index past the last class
    // gives an empty text.
    EXPECT_EQ(LevelUpWindowTechnologies::ClassMark(0), "III");
    EXPECT_EQ(LevelUpWindowTechnologies::ClassMark(2), "I");
    EXPECT_EQ(LevelUpWindowTechnologies::ClassMark(3), "");
}

}  // namespace
}  // namespace hangarstatus
