// A new player's whole road, played with a finger and the battle display's controls on the virtual clock: from the
// first start on a fresh store through the training ground, the hangar tutorial, the tutorial battle and the second
// battle, to the new tank; and the next run opens the hangar where the road ended.
#include "tests/game/hangar/HangarFlowScenarioFixture.h"

#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "game/battle/display/FightInput.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/content/GameContent.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/store/SavePrefs.h"
#include "game/hangar/HungarController.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/HungarTutorial.h"
#include "game/tutorials/HungarTutorialContainer.h"
#include "game/tutorials/PolygonTutorial.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

namespace hangarflow {
namespace {

using Place = Weapon::WeaponPlace;

class NewPlayerRoad : public HangarFlowScenarioTest {
protected:
    ~NewPlayerRoad() override { LetGo(); }

    static void LetGo() {
        FightInput::ReleaseStick();
        FightInput::ReleaseFire(Place::SpecialGun);
        FightInput::ReleaseFire(Place::Machinegun);
    }
    static MapActiveObject* Player() { return WorldController::PlayerMachine.Get(); }
    static int32_t TrainingStep() { return PolygonTutorial::instantiate ? PolygonTutorial::instantiate->Step() : -1; }
    static bool Loaded(const char* scene) {
        return engine::SceneManager::ActiveSceneName() == scene && StaticController::LoadLevel &&
               !StaticController::LoadLevel->GetNode()->ActiveSelf();
    }
    // The stick that turns the tank toward the point and drives on while it is farther than `near`.
    static engine::Vector2 Toward(const engine::Vector3& point, float near) {
        MapActiveObject* player = Player();
        const engine::Vector3 to = point - player->position();
        const engine::Vector3 forward = player->GetNode()->Forward();
        const float turn = std::atan2(forward.z * to.x - forward.x * to.z, forward.x * to.x + forward.z * to.z);
        const float distance = std::sqrt(to.x * to.x + to.z * to.z);
        return {std::clamp(turn * 2.0f, -1.0f, 1.0f), distance > near ? (std::abs(turn) > 1.2f ? 0.3f : 1.0f) : 0.0f};
    }
    // Drives until `done`, steering every few frames as a thumb would.
    template <class Done>
    bool Drive(std::function<engine::Vector3()> point, float near, Done done, float seconds) {
        int frame = 0;
        const bool ok = RunUntil(
            [&] {
                if (done()) return true;
                if (++frame % 6 == 0 && Player() && Player()->isActive()) FightInput::SetStick(Toward(point(), near));
                return false;
            },
            seconds);
        FightInput::ReleaseStick();
        return ok;
    }
    static MapActiveObject* NearestTarget(const std::vector<MapActiveObject*>& targets) {
        MapActiveObject* nearest = nullptr;
        for (MapActiveObject* target : targets)
            if (target && target->isActive() &&
                (!nearest || glm::distance(target->position(), Player()->position()) <
                                 glm::distance(nearest->position(), Player()->position())))
                nearest = target;
        return nearest;
    }
    static std::vector<MapActiveObject*> TrainingTargets() {
        PolygonTutorial& t = *PolygonTutorial::instantiate;
        return {t.TargetDuelist0->mapActiveObject(), t.TargetDuelist1->mapActiveObject()};
    }
    static std::vector<MapActiveObject*> Bots() {
        std::vector<MapActiveObject*> bots;
        for (const auto& bot : WorldController::TankDuelistMapActiveList)
            bots.push_back(bot.Get());
        return bots;
    }
    // Turns toward the nearest living target and fires both guns until `done`.
    template <class Targets, class Done>
    bool Fight(Targets targets, float near, Done done, float seconds) {
        FightInput::PressFire(Place::SpecialGun);
        FightInput::PressFire(Place::Machinegun);
        const bool ok = Drive(
            [&] {
                MapActiveObject* target = NearestTarget(targets());
                return target ? target->position() : Player()->position() + Player()->GetNode()->Forward();
            },
            near, done, seconds);
        FightInput::ReleaseFire(Place::SpecialGun);
        FightInput::ReleaseFire(Place::Machinegun);
        return ok;
    }
    bool UntilTrainingStep(int32_t step, float seconds) {
        return RunUntil([step] { return TrainingStep() == step; }, seconds);
    }
    // The store as a run that was killed after storing `step` left it on the device.
    void StoreStep(int32_t step) {
        if (step > 0) Korvalde::SavePrefs::SetInt("HungarTutorial", step, false);
        PlayerInfo::Init();
        StaticData::Save();
        engine::Prefs::Get().Save();
        ResetGameState();
        Korvalde::SavePrefs::ResetForTests();
    }
    // The real start-up, until the training ground or the hangar is up.
    bool StartUp() {
        engine::SceneManager::LoadScene(Korvalde::Content::FirstSceneName);
        const auto up = [] { return Loaded("Tutorial") || HangarUp(); };
        for (int i = 0; i < 3000 && !up(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!up()) return false;
        // The hangar tutorial starts a frame after the hangar.
        RunUntil([] { return false; }, 0.5f);
        return true;
    }
    static bool HangarUp() { return Loaded("Hungar") && HungarController::instance; }
    static bool HangarStep(int32_t step) { return HungarTutorial::instantiate && HungarTutorial::GetStep() == step; }
    // The level-up windows a battle's score opens, paged through.
    void PageThroughLevelUps() {
        for (int page = 0; page < 10 && RunUntil([] { return FindShown("LevelUpWindow") != nullptr; }, 2.0f); ++page)
            TapWhenShown("NextButton", 3.0f, FindShown("LevelUpWindow"));
    }
    // From the hangar's fight button through the mission choice into the first mission's arena.
    void GoToBattle() {
        ASSERT_TRUE(TapWhenShown("FightButton", 5.0f));
        // With one mission open the fight button starts it at once; with more, the player picks the first.
        ASSERT_TRUE(RunUntil(
            [] { return engine::SceneManager::ActiveSceneName() == "Desert" || Tap(FindShown("Mission0")); }, 5.0f));
        ASSERT_TRUE(RunUntil([] { return engine::SceneManager::ActiveSceneName() == "Desert"; }, 5.0f));
        ASSERT_TRUE(RunUntil([] { return Loaded("Desert"); }, 10.0f));
    }
    // Fights the bots until the match ends, then takes the plain reward, back to the hangar.
    void FightToTheResult() {
        ASSERT_TRUE(Fight(
            Bots, 20.0f, [] { return !GameController::isGame; }, 240.0f));
        ASSERT_TRUE(TapWhenShown("NextButton", 8.0f));
        ASSERT_TRUE(TapWhenShown("NoBonusButton", 8.0f));
        ASSERT_TRUE(RunUntil(HangarUp, 15.0f));
    }
};

TEST_F(NewPlayerRoad, FromAFreshStoreThroughTheTrainingGroundAndTwoBattlesToTheNewTank) {
    engine::SceneManager::LoadScene(Korvalde::Content::FirstSceneName);
    for (int i = 0; i < 3000 && !(Loaded("Tutorial") && TrainingStep() == 0); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(Loaded("Tutorial")) << engine::SceneManager::ActiveSceneName();
    ASSERT_TRUE(TapWhenShown("BaseControlMessage", 3.0f));
    ASSERT_TRUE(UntilTrainingStep(1, 2.0f));

    PolygonTutorial& training = *PolygonTutorial::instantiate;
    RadarImpulse* waypoints[] = {training.FirstWaypoint.Get(), training.SecondWaypoint.Get(),
                                 training.ThirdWaypoint.Get()};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        RadarImpulse* waypoint = waypoints[i];
        ASSERT_TRUE(Drive([waypoint] { return waypoint->GetNode()->Position(); }, 0.0f,
                          [i] { return TrainingStep() == i + 2; }, 40.0f));
    }
    ASSERT_TRUE(UntilTrainingStep(5, 3.0f));
    ASSERT_TRUE(Fight(
        TrainingTargets, 18.0f, [] { return TrainingStep() == 6; }, 90.0f));

    ASSERT_TRUE(TapWhenShown("BinocularsButton", 3.0f));
    ASSERT_TRUE(RunUntil([] { return WorldController::FightUi->CameraControll->ZoomIsActive(); }, 2.0f));
    ASSERT_TRUE(Fight(
        TrainingTargets, 70.0f, [] { return TrainingStep() == 7; }, 120.0f));
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false), 7);
    ASSERT_TRUE(RunUntil(HangarUp, 15.0f));

    // The hangar tutorial: everything locked but the message, then the fight button.
    ASSERT_TRUE(RunUntil([] { return HangarStep(7); }, 2.0f));
    for (const char* name : {"GarageButton", "TechnoButton", "FightButton", "BackButton", "FuelGauge"}) {
        engine::Node* button = FindShown(name);
        ASSERT_TRUE(button) << name;
        EXPECT_FALSE(button->GetComponent<AnimatedButton>()->interactable()) << name << " is locked";
    }
    ASSERT_TRUE(TapWhenShown("TutorialMessage", 3.0f));
    ASSERT_TRUE(RunUntil([] { return HangarStep(8); }, 2.0f));
    GoToBattle();
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false), 9);

    // The tutorial battle: its message first, then two kills end it.
    ASSERT_TRUE(TapWhenShown("Box", 5.0f));
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 2.0f));
    FightToTheResult();
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false), 10);

    // Back home: the gain panel first, then the message, then the second battle.
    PageThroughLevelUps();
    ASSERT_TRUE(TapWhenShown("TutorialMessage", 20.0f));
    ASSERT_TRUE(RunUntil([] { return HangarStep(10) && FindShown("ButtonLineWave"); }, 2.0f));
    GoToBattle();
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false), 11);
    ASSERT_TRUE(TapWhenShown("Box", 5.0f));
    ASSERT_TRUE(RunUntil([] { return GameController::isGame && engine::Time::TimeScale() == 1.0f; }, 20.0f));
    FightToTheResult();
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false), 12);

    // The last message hands over the new tank.
    PageThroughLevelUps();
    ASSERT_TRUE(TapWhenShown("TutorialMessage", 20.0f));
    ASSERT_TRUE(RunUntil([] { return HungarTutorial::GetStep() == 13; }, 2.0f));
    EXPECT_EQ(StaticData::PlayerParams.TankID, 7);
    ASSERT_TRUE(TapWhenShown("TutorialGetTank", 3.0f));
    ASSERT_TRUE(RunUntil([] { return FindShown("TankBought") != nullptr; }, 3.0f));
    ASSERT_TRUE(TapWhenShown("TutorialGetTank", 3.0f));
    ASSERT_TRUE(RunUntil([] { return FindShown("TutorialGetTank") == nullptr; }, 3.0f));
    EXPECT_FALSE(HungarTutorial::isActive);
    EXPECT_TRUE(OnTop(FindShown("GarageButton"))) << "the hangar is the player's now";

    // The next run opens the hangar at step 13 with tank 7.
    LoadStoreAgain();
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false), 13);
    EXPECT_EQ(StaticData::PlayerParams.TankID, 7);
    EXPECT_EQ(StaticData::CurrentScene, "Hungar");
}

TEST_F(NewPlayerRoad, ARunKilledAfterAnyStoredStepResumesWhereTheStartRuleSays) {
    struct Case {
        int32_t stored;
        const char* scene;
        int32_t step;  // the hangar tutorial's running step; -1: none runs
        bool fightUnlocked;
        const char* message;  // none: no message is up
    };
    const Case cases[] = {
        {0, "Tutorial", -1, false, nullptr}, {7, "Hungar", 7, false, "HungarTutorial_message2"},
        {9, "Hungar", 9, true, nullptr},     {10, "Hungar", 10, false, "HungarTutorial_message7"},
        {11, "Hungar", 11, true, nullptr},   {12, "Hungar", 12, true, "HungarTutorial_message6"},
        {13, "Hungar", -1, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoreStep(c.stored);
        ASSERT_TRUE(StartUp());
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.scene);
        if (std::string(c.scene) == "Tutorial") {
            EXPECT_EQ(TrainingStep(), 0) << "the training ground starts over";
            continue;
        }
        HungarTutorial* tutorial = HungarTutorial::instantiate.Get();
        EXPECT_EQ(tutorial ? tutorial->Step() : -1, c.step);
        EXPECT_EQ(HungarTutorial::GetStep(), c.stored);
        engine::Node* fight = FindShown("FightButton");
        ASSERT_TRUE(fight);
        EXPECT_EQ(fight->GetComponent<AnimatedButton>()->interactable(), c.fightUnlocked);
        auto* container = engine::FindObjectOfType<HungarTutorialContainer>(true);
        const TutorialMessage* message = container ? container->TutorialMessage.Get() : nullptr;
        if (c.message) {
            ASSERT_TRUE(message && message->IsShown());
            EXPECT_EQ(message->Text(), Localizator::s(c.message));
        } else {
            EXPECT_FALSE(message && message->IsShown());
        }
    }
}

}  // namespace
}  // namespace hangarflow
