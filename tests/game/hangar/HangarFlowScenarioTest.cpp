// A returning player's whole visit, played through the screens with a finger on the virtual clock: from the real
// start-up into the hangar, a technology bought, delivered and installed, a mission chosen and paid for, a battle
// fought to its end, the plain reward taken, and back in the hangar the level that the battle's score reached.
#include "HangarFlowScenarioFixture.h"

#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Prefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FightInput.h"
#include "game/battle/display/GameWonRewardField.h"
#include "game/battle/display/GameWonWindow.h"
#include "game/battle/display/HungarUpperIndicator.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/store/SavePrefs.h"
#include "game/hangar/HungarController.h"
#include "game/hangar/bars/HungarTopBar.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/hangar/levelups/LevelUpWindow.h"
#include "game/hangar/missions/MissionChooseWindow.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/technologies/TechnoEquipedPopup.h"
#include "game/hangar/technologies/TechnoInfo.h"
#include "game/hangar/technologies/TechnoWindow.h"
#include "game/interface/ConnectingWindow.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace hangarflow {
namespace {

using Param = PlayerInfo::Param;
using Place = Weapon::WeaponPlace;

constexpr int32_t kTank = StaticData::StarterTankID;
// The first technology of the catalogue and the first mission of the table (a deathmatch for one unit of fuel).
constexpr int32_t kArmor = 0;
constexpr int32_t kDesert = 0;
// The program reached the hangar: the hangar's start clears this graphics-crash marker on a timer.
constexpr const char* kGraphicsMarker = "FirstLaunchGraphic_fail";

template <class T>
T* Live() {
    return engine::FindObjectOfType<T>();
}

float Amount(Param param) {
    return PlayerInfo::Get(param);
}

// What the top bar's counter of the amount reads, and whether it has caught up with the amount.
std::string Counter(Param param) {
    for (HungarUpperIndicator* counter : engine::FindObjectsOfType<HungarUpperIndicator>())
        if (counter->Key == param && counter->Text) return counter->Text->GetText();
    return {};
}
bool CounterShows(Param param) {
    return Counter(param) == engine::text::FormatNumber(Amount(param), "F0");
}

bool HangarUp() {
    return engine::SceneManager::ActiveSceneName() == "Hungar" && StaticController::LoadLevel &&
           !StaticController::LoadLevel->GetNode()->ActiveSelf() && HungarController::instance;
}

// The whole number a counter shows; -1 while it shows none.
int32_t Shown(const engine::Ref<engine::ui::Text>& text) {
    const std::string shown = text ? text->GetText() : std::string();
    if (shown.empty() || shown.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(shown);
}

class HangarFlow : public HangarFlowScenarioTest {
protected:
    ~HangarFlow() override {
        FightInput::ReleaseStick();
        FightInput::ReleaseFire(Place::SpecialGun);
        FightInput::ReleaseFire(Place::Machinegun);
    }

    // Drives at the nearest bot with both guns firing until the match clock runs out.
    void FightUntilTheClockRunsOut() {
        ASSERT_TRUE(FightInput::PressFire(Place::SpecialGun));
        ASSERT_TRUE(FightInput::PressFire(Place::Machinegun));
        const double start = engine::Time::GameTime();
        for (int frame = 0; GameController::isGame && engine::Time::GameTime() < start + 200.0; ++frame) {
            MapActiveObject* player = WorldController::PlayerMachine.Get();
            if (frame % 10 == 0 && player && player->isActive()) FightInput::SetStick(TowardNearestBot(*player));
            Frame();
        }
        FightInput::ReleaseStick();
        FightInput::ReleaseFire(Place::SpecialGun);
        FightInput::ReleaseFire(Place::Machinegun);
    }

    static engine::Vector2 TowardNearestBot(MapActiveObject& player) {
        const MapActiveObject* target = nullptr;
        float nearest = 0.0f;
        for (const auto& bot : WorldController::TankDuelistMapActiveList) {
            if (!bot || !bot->isActive()) continue;
            const float d = glm::length(bot->position() - player.position());
            if (!target || d < nearest) target = bot.Get(), nearest = d;
        }
        if (!target) return {0.0f, 1.0f};
        const engine::Vector3 to = target->position() - player.position();
        const engine::Vector3 forward = player.GetNode()->Forward();
        const float turn = std::atan2(forward.z * to.x - forward.x * to.z, forward.x * to.x + forward.z * to.z);
        return {std::clamp(turn * 2.0f, -1.0f, 1.0f), nearest > 25.0f ? 1.0f : 0.0f};
    }
};

TEST_F(HangarFlow, AReturningPlayerUpgradesFightsAndComesBackALevelHigher) {
    // One unit of experience short of level 6: any score in the battle crosses the level.
    const float toLevel6 = Constants::ExpToLevel(6);
    StoreOnDevice({.level = 5,
                   .money = 1000.0f,
                   .crystals = 20.0f,
                   .fuel = 5.0f,
                   .experience = toLevel6 - 1.0f,
                   .lastFuelSecondsAgo = std::nullopt});
    ASSERT_TRUE(StartUpToTheHangar());
    EXPECT_EQ(StaticData::CurrentScene, "Hungar");
    EXPECT_EQ(StaticData::PlayerParams.Level, 5);
    EXPECT_EQ(StaticData::PlayerParams.TankID, kTank);
    EXPECT_FLOAT_EQ(Amount(Param::Money), 1000.0f);
    EXPECT_FLOAT_EQ(Amount(Param::Fuel), 5.0f);
    EXPECT_FALSE(Live<ExperienceWindow>()) << "the first entry of a run settles quietly and hides the panel";

    // This version's notice greets the player once; then the bottom bar is home.
    ASSERT_TRUE(TapWhenShown("OkButton", 3.0f));
    ASSERT_TRUE(TapWhenShown("TechnoButton", 3.0f));

    // The technology shop: the armour card for sale, expanded with a tap, bought with silver.
    TechnoWindow* shop = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (shop = Live<TechnoWindow>()) != nullptr; }, 2.0f));
    engine::Node* armorCard = nullptr;
    ASSERT_TRUE(RunUntil([&] { return OnTop(armorCard = FindShown("Card0", shop->GetNode())); }, 2.0f));
    auto* card = armorCard->GetComponent<TechnoInfo>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->buyPrice->GetText(), "400");
    ASSERT_TRUE(Tap(armorCard));
    ASSERT_TRUE(RunUntil([&] { return OnTop(card->buyButton.Get()); }, 2.0f)) << "the expanded card offers the buy";
    ASSERT_TRUE(Tap(card->buyButton.Get()));
    ASSERT_TRUE(StaticData::TechnologyDelivery.has_value());
    EXPECT_EQ(StaticData::TechnologyDelivery->Key, kArmor);
    EXPECT_EQ(StaticData::TechnologyDelivery->SecondValue, kTank);
    EXPECT_FLOAT_EQ(Amount(Param::Money), 600.0f);
    EXPECT_TRUE(RunUntil([] { return Counter(Param::Money) == "600"; }, 2.0f)) << Counter(Param::Money);
    ASSERT_TRUE(RunUntil([&] { return OnTop(card->deliveryButton.Get()); }, 1.0f));
    EXPECT_TRUE(card->timer->ActiveInHierarchy());
    const std::string countdown = card->deliveryTimer->GetText();
    EXPECT_TRUE(countdown == "00:01:00" || countdown == "00:00:59") << countdown;

    // The delivery counts the game clock: a minute later the level waits to be installed.
    ASSERT_TRUE(RunUntil([] { return !StaticData::TechnologiesDelivered.empty(); }, 62.0f));
    EXPECT_FALSE(StaticData::TechnologyDelivery.has_value());
    EXPECT_EQ(StaticData::TechnologiesDelivered.front().Key, kArmor);
    ASSERT_TRUE(RunUntil([&] { return OnTop(card->equipButton.Get()); }, 1.0f));
    EXPECT_TRUE(card->notificationDelivered->ActiveInHierarchy());
    ASSERT_TRUE(Tap(card->equipButton.Get()));
    EXPECT_EQ(HangarPurchase::Technologies(kTank).at(kArmor), 1) << "the level stands in the tank's table";
    EXPECT_TRUE(StaticData::TechnologiesDelivered.empty());
    TechnoEquipedPopup* installed = shop->EquipedPopup.Get();
    ASSERT_TRUE(installed);
    ASSERT_TRUE(RunUntil([&] { return Tap(FindShown("CloseButton", installed->GetNode())); }, 3.0f));

    // Back home, then to the mission choice: the desert's card, paid with fuel.
    ASSERT_TRUE(TapWhenShown("BackButton", 3.0f, shop->GetNode()));
    ASSERT_TRUE(TapWhenShown("FightButton", 3.0f));
    MissionChooseWindow* missions = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (missions = Live<MissionChooseWindow>()) != nullptr; }, 2.0f));
    const float moneyBeforeBattle = Amount(Param::Money);
    Korvalde::SavePrefs::SetInt(kGraphicsMarker, 1, false);
    ASSERT_TRUE(TapWhenShown("Mission" + std::to_string(kDesert), 3.0f, missions->GetNode()));
    EXPECT_FLOAT_EQ(Amount(Param::Fuel), 4.0f) << "the desert costs one unit";
    EXPECT_EQ(StaticData::CurrentMission, kDesert);
    EXPECT_EQ(StaticData::CurrentScene, "Desert");
    EXPECT_FALSE(HungarController::instance) << "the hangar is being left";
    EXPECT_TRUE(ConnectingWindow::instance && ConnectingWindow::instance->GetNode()->ActiveInHierarchy());

    // The battle: its bots come up, the waiting room counts down, and the player fights until the clock ends it.
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::ActiveSceneName() == "Desert"; }, 3.0f));
    ASSERT_TRUE(RunUntil([] { return GameController::isGame && engine::Time::TimeScale() == 1.0f; }, 20.0f));
    EXPECT_EQ(WorldController::TankDuelistMapActiveList.size(), 5u) << "six participants, the player included";
    ASSERT_TRUE(RunUntil(
        [] {
            return !DeathmatchStatistics::instance || !DeathmatchStatistics::instance->GetNode()->ActiveInHierarchy();
        },
        2.0f));
    FightUntilTheClockRunsOut();
    ASSERT_FALSE(GameController::isGame);
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 0.0f; }, 5.0f));
    ASSERT_TRUE(TapWhenShown("NextButton", 5.0f));

    // The result window counts up the battle's silver and experience; the player takes the plain reward.
    ASSERT_TRUE(RunUntil([] { return GameWonWindow::LastShown.has_value(); }, 3.0f));
    GameWonWindow* result = GameWonWindow::instance.Get();
    ASSERT_TRUE(result && result->LeftReward);
    GameWonRewardField* plain = result->LeftReward.Get();
    ASSERT_TRUE(RunUntil([&] { return Shown(plain->RewardMoneyText) == result->rewardMoney(); }, 5.0f));
    ASSERT_TRUE(RunUntil([&] { return Shown(plain->RewardExpText) == result->rewardExperience(); }, 5.0f))
        << "shown " << Shown(plain->RewardExpText) << " of " << result->rewardExperience();
    const int32_t shownMoney = Shown(plain->RewardMoneyText);
    const int32_t shownExperience = Shown(plain->RewardExpText);
    ASSERT_GE(shownExperience, 1) << "the player's shots scored";
    const float money = Amount(Param::Money) - moneyBeforeBattle;
    EXPECT_GE(money, static_cast<float>(shownMoney));
    EXPECT_LT(money, static_cast<float>(shownMoney) + 1.0f) << "the window shows what the battle paid";
    ASSERT_TRUE(TapWhenShown("NoBonusButton", 3.0f));

    // Home again: the panel shows the gain, and the level it reaches opens the level-up window, which pays.
    ASSERT_TRUE(RunUntil(HangarUp, 15.0f));
    ExperienceWindow* panel = Live<ExperienceWindow>();
    ASSERT_TRUE(panel) << "the gain is shown";
    // The result window truncates the battle's score, the panel rounds the gain the player's experience took.
    EXPECT_NEAR(std::stoi(panel->ExpCount->GetText()), shownExperience, 1);
    for (engine::ui::Text* line : {panel->HeadText.Get(), panel->LevelText.Get(), panel->ExpCount.Get()})
        EXPECT_TRUE(OnTop(line->GetNode(), panel->GetNode())) << line->GetNode()->Name() << " is in sight";
    LevelUpWindow* levelUp = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (levelUp = Live<LevelUpWindow>()) != nullptr; }, 5.0f));
    EXPECT_EQ(StaticData::PlayerParams.Level, 6);
    EXPECT_EQ(levelUp->levelText->GetText(), "6");
    ASSERT_TRUE(Live<HungarTopBar>());
    EXPECT_EQ(Live<HungarTopBar>()->LevelText->GetText(), "Lv. 6") << "the top bar shows the new level";
    const float levelReward = 650.0f;
    const float paid = Amount(Param::Money) - moneyBeforeBattle;
    EXPECT_GE(paid, static_cast<float>(shownMoney) + levelReward);
    EXPECT_LT(paid, static_cast<float>(shownMoney) + levelReward + 1.0f);
    EXPECT_FLOAT_EQ(Amount(Param::Fuel), 12.0f) << "a new level fills the tank";
    for (int page = 0; page < 5 && Live<LevelUpWindow>(); ++page)
        ASSERT_TRUE(TapWhenShown("NextButton", 3.0f, levelUp->GetNode()));
    ASSERT_TRUE(RunUntil([] { return !Live<LevelUpWindow>() && !Live<ExperienceWindow>(); }, 5.0f));
    EXPECT_TRUE(RunUntil([] { return CounterShows(Param::Money); }, 3.0f)) << Counter(Param::Money);
    const float experience = Amount(Param::Experience);
    EXPECT_GE(experience, static_cast<float>(shownExperience) - 1.0f);
    EXPECT_LT(experience, static_cast<float>(shownExperience)) << "the gain past the level stays";
    EXPECT_EQ(Korvalde::SavePrefs::GetInt(kGraphicsMarker, 1, false), 0) << "the new hangar's timer ran";
    // And the hangar is home again: its bottom bar is up, ready for the next battle.
    EXPECT_TRUE(RunUntil([] { return OnTop(FindShown("FightButton")); }, 2.0f));

    // The next run finds it all in the store.
    LoadStoreAgain();
    EXPECT_EQ(StaticData::PlayerParams.Level, 6);
    EXPECT_EQ(HangarPurchase::Technologies(kTank).at(kArmor), 1);
    EXPECT_FALSE(StaticData::TechnologyDelivery.has_value());
    EXPECT_TRUE(StaticData::TechnologiesDelivered.empty());
    EXPECT_FLOAT_EQ(Amount(Param::Fuel), 12.0f);
    EXPECT_FLOAT_EQ(Amount(Param::Money), moneyBeforeBattle + paid);
    EXPECT_FLOAT_EQ(Amount(Param::Experience), experience);
}

// Levels earned in an earlier run settle silently at the first hangar of this one, after the top bar was shown:
// the bar must show the level they reached, not the one the run started with.
TEST_F(HangarFlow, LevelsSettledAtTheFirstHangarShowInTheTopBar) {
    const float pending = Constants::ExpToLevel(4) + Constants::ExpToLevel(5) + 10.0f;
    StoreOnDevice({.level = 3, .experience = pending, .lastFuelSecondsAgo = std::nullopt});
    ASSERT_TRUE(StartUpToTheHangar());
    EXPECT_EQ(StaticData::PlayerParams.Level, 5);
    EXPECT_EQ(Live<HungarTopBar>()->LevelText->GetText(), "Lv. 5");
}

// The navigation and the timers outlive a hangar; the next one must come up whole all the same.
TEST_F(HangarFlow, AHangarLoadedAgainComesUpWithItsBarsAndKeepsTheTimersItStarts) {
    StoreOnDevice({});
    ASSERT_TRUE(StartUpToTheHangar());
    ASSERT_TRUE(TapWhenShown("OkButton", 3.0f));
    int loads = 0;
    const auto counting = engine::SceneManager::Get().AddSceneLoadedListener([&loads](engine::Scene&) { ++loads; });
    for (int visit = 1; visit <= 2; ++visit) {
        Korvalde::SavePrefs::SetInt(kGraphicsMarker, 1, false);
        StaticData::CurrentScene = "Hungar";
        StaticController::LoadLevel->LoadScene();
        ASSERT_TRUE(RunUntil([&] { return loads == visit; }, 1.0f)) << "the hangar loads again";
        ASSERT_TRUE(RunUntil(HangarUp, 5.0f));
        EXPECT_TRUE(RunUntil([] { return Timer::RunningCount() > 0; }, 0.5f)) << "visit " << visit;
        EXPECT_TRUE(RunUntil([] { return Korvalde::SavePrefs::GetInt(kGraphicsMarker, 1, false) == 0; }, 1.0f))
            << "visit " << visit << ": the new hangar's timer survived the old one's teardown";
        EXPECT_TRUE(RunUntil([] { return OnTop(FindShown("FightButton")) && OnTop(FindShown("TechnoButton")); }, 2.0f))
            << "visit " << visit << ": the bottom bar is home";
    }
}

// Fuel comes back one unit per ten minutes of the game clock, in the first hangar of a run and in every later one:
// the unit earned while away at once, the next one ten minutes after it, each once.
TEST_F(HangarFlow, TheHangarRegainsOneUnitOfFuelPerTenMinutes) {
    StoreOnDevice({.fuel = 5.0f, .lastFuelSecondsAgo = 650});
    ASSERT_TRUE(StartUpToTheHangar());
    ASSERT_TRUE(RunUntil([] { return PlayerInfo::Get(Param::Fuel) > 5.0f; }, 3.0f));
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Fuel), 6.0f);
    for (float expected : {7.0f, 8.0f}) {
        StaticData::CurrentScene = "Hungar";
        StaticController::LoadLevel->LoadScene();
        ASSERT_TRUE(RunUntil(HangarUp, 5.0f));
        RunUntil([] { return false; }, 500.0f);
        EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Fuel), expected - 1.0f) << "nothing before the ten minutes are up";
        RunUntil([] { return false; }, 100.0f);
        EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Fuel), expected);
    }
}

}  // namespace
}  // namespace hangarflow
