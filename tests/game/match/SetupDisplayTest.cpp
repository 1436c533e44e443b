/*
 * Checks the battle display, from its clock alone up to a whole level start. The panel cases
 * instantiate only the display's prefab and drive TopPanel through TimerUpdate or StartTimer. The
 * level cases set up a mission, build a scene and call StartLevel on its world controller, then
 * reach the display through WorldController::FightUi. Several cases set the time scale to 0 and
 * run real seconds, which separates what follows game time from what goes on during a freeze.
 */
#include "SetupFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/sound/SoundManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SetupDisplayTest : public testsupport::SetupTest {
protected:
    // The result is a running total over the recorded sound requests, so the expected numbers grow
    // through a case instead of restarting after each check.
    static size_t Ticks() {
        const auto& requests = Korvalde::SoundManager::RequestsForTests();
        return static_cast<size_t>(std::count(requests.begin(), requests.end(), "timer_tick"));
    }
    static bool Shown(const engine::Ref<engine::ui::Text>& text) { return text->GetNode()->ActiveSelf(); }
};

class SetupTopPanelTest : public SetupDisplayTest {
protected:
    TopPanel* panel = nullptr;
    void SetUp() override {
        // The panel's instance is read only after the prefab exists. If it is still null, the
        // fatal check in SetUp keeps the test body from running, so the cases can use the pointer
        // freely.
        engine::Resources::Get().Instantiate("Prefab/Game/FightUI");
        panel = TopPanel::instance.Get();
        ASSERT_NE(panel, nullptr);
    }
};

TEST_F(SetupTopPanelTest, TheClockShowsMinutesSecondsAndABlinkingColon) {
    struct Case {
        float left;
        const char* minutes;
        const char* separator;
        const char* seconds;
    };
    // Seconds are cut, not rounded: 125.3 gives 2 and 05, and 59.9 gives 0 and 59. The separator
    // goes by the fraction, blank at .0 and .3 and a colon at .9. The value 11.0 is still shown on
    // the ordinary clock, just above the final countdown.
    for (const Case& c : std::vector<Case>{
             {125.3f, "2", " ", "05"}, {59.9f, "0", ":", "59"}, {180.0f, "3", " ", "00"}, {11.0f, "0", " ", "11"}}) {
        panel->TimerUpdate(c.left);
        EXPECT_EQ(panel->TimerMinutes->GetText(), c.minutes) << c.left;
        EXPECT_EQ(panel->TimerSeporate->GetText(), c.separator) << c.left;
        EXPECT_EQ(panel->TimerSeconds->GetText(), c.seconds) << c.left;
    }
    EXPECT_FALSE(panel->EndTimerStarted());
    EXPECT_EQ(Ticks(), 0u);
}

TEST_F(SetupTopPanelTest, TheLastTenSecondsCountDownWithOneTickEachAndTheZeroStays) {
    bool ended = false;
    TopPanel::StartTimer(12.0f, [&] { ended = true; });
    Rt().RunFor(1.0f);
    EXPECT_TRUE(Shown(panel->TimerMinutes));
    EXPECT_FALSE(Shown(panel->endText));
    Rt().RunFor(0.1f);
    EXPECT_TRUE(panel->EndTimerStarted()) << "the first update below 11 shows 10";
    EXPECT_FALSE(Shown(panel->TimerMinutes));
    EXPECT_TRUE(Shown(panel->endText));
    EXPECT_EQ(panel->endText->GetText(), "10");
    EXPECT_EQ(Ticks(), 1u);

    // This call feeds the panel a value without moving the running clock. 10.5 falls in the same
    // whole second as the 10 already shown, so no tick is added.
    panel->TimerUpdate(10.5f);
    EXPECT_EQ(Ticks(), 1u) << "one tick per whole second";
    Rt().RunFor(5.0f);
    // The clock has gone from 10.9 to 5.9, so 9, 8, 7, 6 and 5 each add a tick to the first one.
    EXPECT_EQ(Ticks(), 6u);
    EXPECT_NEAR(TopPanel::TimeLeft(), 5.9f, 0.15f);

    Rt().RunFor(6.5f);
    EXPECT_TRUE(ended);
    EXPECT_EQ(panel->endText->GetText(), "0");
    // Eleven ticks in all, one for each number from 10 down to 0.
    EXPECT_EQ(Ticks(), 11u);
    EXPECT_FLOAT_EQ(TopPanel::TimeLeft(), 0.0f);
    EXPECT_FLOAT_EQ(panel->endText->GetNode()->LocalScale().x, 1.0f) << "the final 0 stays at full size";
}

TEST_F(SetupTopPanelTest, TheClockRunsOnGameTimeAndARestartReplacesIt) {
    int ends = 0;
    TopPanel::StartTimer(30.0f, [&] { ++ends; });
    engine::Time::SetTimeScale(0.0f);
    Rt().RunForReal(5.0f);
    EXPECT_FLOAT_EQ(TopPanel::TimeLeft(), 30.0f);
    engine::Time::SetTimeScale(1.0f);
    // The callbacks add different amounts, 1 for the first clock and 10 for the second, so a total
    // of 10 means that the second ended once and the first did not end.
    TopPanel::StartTimer(2.0f, [&] { ends += 10; });
    Rt().RunFor(2.2f);
    EXPECT_EQ(ends, 10) << "the first clock never ends";
}

TEST_F(SetupTopPanelTest, TheBattleStartBannerReadsTheTimeLeftAndReturnsToItsPlace) {
    TopPanel::StartTimer(180.0f, {});
    // The place is read before the first showing, so that the second can be compared with where
    // the text stood at rest.
    const engine::Vector3 home = panel->startText->GetNode()->LocalPosition();
    TopPanel::ShowBattleStart();
    EXPECT_EQ(panel->startText->GetText(), "Battle!\n3:00");
    EXPECT_TRUE(Shown(panel->startText));
    Rt().RunFor(2.5f);
    EXPECT_FALSE(Shown(panel->startText)) << "gone after its sequence";
    TopPanel::ShowBattleStart();
    EXPECT_EQ(panel->startText->GetNode()->LocalPosition(), home);
    // 177.5 seconds are left and the banner reads 2:58, whereas cutting the seconds as the clock
    // does would give 2:57.
    EXPECT_EQ(panel->startText->GetText(), "Battle!\n2:58");
}

class SetupFightUiTest : public SetupDisplayTest {
protected:
    Scene scene;
    // The mission and the player's name are set before the level starts, because the player's tank
    // is expected to carry that name. The scene is kept in a member so that a case can still reach
    // its controllers afterwards.
    void StartLevel(float participants = 1.0f) {
        PlayMission(participants);
        StaticData::PlayerParams.Name = "Commander";
        // Past the starter battles, which last two minutes.
        PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::DeathMatchWon, 5.0f);
        scene = BuildScene();
        scene.world->StartLevel();
    }
};

TEST_F(SetupFightUiTest, TheLevelStartWiresThePlayersTankTheCameraAndAThreeMinuteClock) {
    StartLevel();
    FightUI::FightUI* display = WorldController::FightUi.Get();
    ASSERT_TRUE(display && display->Initialized());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Timer Start"));
    EXPECT_FLOAT_EQ(TopPanel::TimeLeft(), 180.0f);
    auto* tank = static_cast<TankController*>(WorldController::PlayerMachine.Get());
    EXPECT_EQ(tank->PlayerParams->Name, "Commander");
    EXPECT_FALSE(tank->isBot);
    EXPECT_TRUE(tank->isActive());
    ASSERT_TRUE(display->CameraControll);
    EXPECT_EQ(display->CameraControll->GetNode(), scene.world->CameraTransform->GetNode());
    EXPECT_EQ(display->BattleCamera(), StaticController::Camera());
    EXPECT_EQ(FightUI::FightUI::MainTransform(), display->GetNode()->Parent());
    EXPECT_TRUE(display->StatisticsButton->GetNode()->ActiveSelf());

    // The match controller starts the level again (this scene has no waiting window, so game time is let run by
    // hand, as its countdown would); then the clock ends the match.
    Rt().RunForReal(1.0f);
    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(GameController::isGame);
    EXPECT_NEAR(TopPanel::TimeLeft(), 180.0f, 0.1f);
    // 179 of the 180 seconds leave the match running, and the next 1.2 carry the clock past zero,
    // which must clear isGame.
    Rt().RunFor(179.0f);
    EXPECT_TRUE(GameController::isGame);
    Rt().RunFor(1.2f);
    EXPECT_FALSE(GameController::isGame);
}

TEST_F(SetupFightUiTest, TheDisplayFadesInOnGameTimeAndOutOnRealTime) {
    StartLevel();
    engine::ui::CanvasGroup* fade = WorldController::FightUi->FadeCanvasGroup.Get();
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.0f);
    Rt().RunForReal(2.0f);
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.0f) << "game time stands still";
    engine::Time::SetTimeScale(1.0f);
    Rt().RunFor(1.1f);
    EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);

    // Game time is frozen before Hide, so the fade to 0 can only come from real time.
    engine::Time::SetTimeScale(0.0f);
    WorldController::FightUi->Hide();
    Rt().RunForReal(1.1f);
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.0f);
}

TEST_F(SetupFightUiTest, TheTrainingGroundHasNoClockTopPanelOrScoreboardButton) {
    // The flag has to be up before StartLevel, since the checks are on what the start itself
    // leaves out.
    PolygonTutorial::isActive = true;
    StartLevel();
    FightUI::FightUI* display = WorldController::FightUi.Get();
    EXPECT_FLOAT_EQ(TopPanel::TimeLeft(), 0.0f);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Timer Start"));
    EXPECT_FALSE(display->TopPanel->GetNode()->ActiveSelf());
    // The button is checked by its opacity and the top panel by its node being inactive, so the
    // two are hidden in different ways.
    EXPECT_FLOAT_EQ(display->StatisticsButton->canvasGroup->Alpha(), 0.0f);
}

TEST_F(SetupFightUiTest, APlayerRespawnPreparesTheTankAgainAndClosesTheBinoculars) {
    StartLevel();
    auto* tank = static_cast<TankController*>(WorldController::PlayerMachine.Get());
    // The damage is far beyond what the tank can take. Asserting that it is down makes the later
    // isActive check proof of the respawn.
    tank->Hit(1.0e9f, tank->position(), engine::Vec3::Forward, nullptr, Weapon::WeaponType::Maingun, false);
    ASSERT_FALSE(tank->isActive());
    WorldController::FightUi->ShowBinoculars(true);
    WorldController::FightUi->PlayerReInit();
    EXPECT_TRUE(tank->isActive());
    EXPECT_FLOAT_EQ(tank->health(), 1.0f);
    EXPECT_FALSE(WorldController::FightUi->BinocularsShown());
}

}  // namespace
