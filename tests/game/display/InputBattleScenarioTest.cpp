// A deathmatch on a real arena played through the display's controls only, as a finger would: the stick, the fire
// buttons, the scoreboard's next button and the result window's plain reward, on to the hangar.
#include "tests/game/match/BattleScenarioFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FightInput.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/GameWonWindow.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Stat = DeathmatchStatistics::StatParamType;
using Show = DeathmatchStatistics::ShowTypeEnum;
using Place = Weapon::WeaponPlace;

class InputBattleScenarioTest : public testsupport::BattleScenarioTest {
protected:
    InputBattleScenarioTest() {
        GameWonWindow::LastShown.reset();
        // The phone screen the display is laid out for.
        engine::Screen::SetResolution(1080, 1920, false);
    }
    ~InputBattleScenarioTest() override {
        FightInput::ReleaseStick();
        FightInput::ReleaseFire(Place::SpecialGun);
        FightInput::ReleaseFire(Place::Machinegun);
    }

    static MapActiveObject* Player() { return WorldController::PlayerMachine.Get(); }
    static float PlayerScore() { return DeathmatchStatistics::GetValue(Player(), Stat::Score); }

    // The nearest living bot, or none.
    static MapActiveObject* NearestBot() {
        MapActiveObject* nearest = nullptr;
        float best = 0.0f;
        for (const auto& bot : WorldController::TankDuelistMapActiveList) {
            if (!bot || !bot->isActive()) continue;
            const float d = glm::length(bot->position() - Player()->position());
            if (!nearest || d < best) nearest = bot.Get(), best = d;
        }
        return nearest;
    }

    // Drives on while the guns fire, steering the stick toward the nearest bot as a player's thumb would.
    void PlayUntilTheClockRunsOut() {
        ASSERT_TRUE(FightInput::PressFire(Place::SpecialGun));
        ASSERT_TRUE(FightInput::PressFire(Place::Machinegun));
        ASSERT_TRUE(FightInput::SetStick({0.0f, 1.0f}));
        const double start = engine::Time::GameTime();
        const engine::Vector3 home = Player()->position();
        float farthest = 0.0f;
        int frames = 0;
        while (GameController::isGame && engine::Time::GameTime() < start + 200.0) {
            if (++frames % 10 == 0 && Player()->isActive()) {
                engine::Vector2 stick{0.0f, 1.0f};
                if (MapActiveObject* bot = NearestBot()) {
                    const engine::Vector3 to = bot->position() - Player()->position();
                    const engine::Vector3 forward = Player()->GetNode()->Forward();
                    const float side = forward.z * to.x - forward.x * to.z;
                    const float ahead = forward.x * to.x + forward.z * to.z;
                    const float angle = std::atan2(side, ahead);
                    stick = {std::clamp(angle * 2.0f, -1.0f, 1.0f), glm::length(to) > 25.0f ? 1.0f : 0.0f};
                }
                FightInput::SetStick(stick);
                farthest = std::max(farthest, glm::length(Player()->position() - home));
            }
            Frame();
        }
        EXPECT_GT(farthest, 10.0f) << "the stick drove the tank";
    }
};

TEST_F(InputBattleScenarioTest, AMatchPlayedWithTheStickAndTheFireButtonsRunsOutAndHandsOverToTheResult) {
    ASSERT_TRUE(StartBattle(1));
    ASSERT_TRUE(GameController::isGame);
    // The waiting window's shade leaves the screen before the controls can be touched.
    ASSERT_TRUE(RunUntil(
        [] {
            return !DeathmatchStatistics::instance || !DeathmatchStatistics::instance->GetNode()->ActiveInHierarchy();
        },
        2.0f));
    FightUI::FightUI* display = WorldController::FightUi.Get();
    ASSERT_TRUE(display && display->Initialized());
    const float clockAtStart = TopPanel::TimeLeft();
    ASSERT_GT(clockAtStart, 100.0f);
    const std::string shownAtStart = display->TopPanel->TimerSeconds->GetText();

    PlayUntilTheClockRunsOut();
    EXPECT_FALSE(GameController::isGame) << "the clock ends the match";
    EXPECT_NE(display->TopPanel->TimerSeconds->GetText(), shownAtStart) << "the clock counted down on screen";
    EXPECT_GT(PlayerScore(), 0.0f) << "the player's shots scored";
    FightInput::ReleaseStick();
    FightInput::ReleaseFire(Place::SpecialGun);
    FightInput::ReleaseFire(Place::Machinegun);

    // The scoreboard slides in with its next button, which hands over to the result window.
    ASSERT_TRUE(RunUntil([] { return DeathmatchStatistics::showType == Show::Result; }, 3.0f));
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 0.0f; }, 3.0f));
    ASSERT_TRUE(RunUntil([] { return FightInput::ClickButton("NextButton"); }, 3.0f));
    ASSERT_TRUE(RunUntil([] { return GameWonWindow::LastShown.has_value(); }, 2.0f));

    // The plain reward, pressed like the rest, and the hangar loads once however long the player waits.
    int hangarLoads = 0;
    const auto subscription = engine::SceneManager::Get().AddSceneLoadedListener([&hangarLoads](engine::Scene&) {
        if (engine::SceneManager::ActiveSceneName() == "Hungar") ++hangarLoads;
    });
    ASSERT_TRUE(RunUntil([] { return FightInput::ClickButton("NoBonusButton"); }, 3.0f));
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::ActiveSceneName() == "Hungar"; }, 10.0f));
    Rt().RunForReal(3.0f);
    EXPECT_EQ(hangarLoads, 1);
}

}  // namespace
