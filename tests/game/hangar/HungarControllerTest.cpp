/*
 * Runs the hangar controller in a small scene built by hand: starting a mission, counting bots,
 * choosing adverts, reading a league reply and entering or quitting the hangar. SetUpHangar stores
 * the tutorial step and the mission table first, then creates the screens, the loader, the
 * tutorial and last the controller. A test then sets the static player state, calls the controller
 * and reads the outcome from the statics, the scene nodes and the saved store. The statics outlive
 * a scene, so the fixture clears them around a test, while StartProcess plays a restart on the
 * same store.
 */
#include "ExperienceFixture.h"
#include "engine/core/Find.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/core/tables/LeagueList.h"
#include "game/hangar/HungarController.h"
#include "game/hangar/fuel/FuelInfoWindow.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/interface/AbstractScreen.h"
#include "game/interface/ConnectingWindow.h"
#include "game/services/KorvaldeLocator.h"
#include "game/services/KorvaldePlugin.h"

#include <algorithm>
#include <vector>

namespace hangarcontroller {

// The screen the hangar's windows open over.
class HomeScreen : public Korvalde::UI::AbstractScreen {};

// The advertising layer, recording what was asked of it.
class RecordingPlugin : public Korvalde::KorvaldePlugin {
public:
    // Both overrides append a word to the list instead of displaying anything, so a test can
    // compare the whole order of adverts at once.
    void ShowInterstitial() override { shown.push_back("interstitial"); }
    void ShowRewardedVideoAd(std::function<void()> onWatchCompleted, std::function<void()> onClose) override {
        // One callback is enough for the longer label. The advert test expects the plain one, so
        // it also checks that ShowAd passes neither callback.
        shown.push_back(onWatchCompleted || onClose ? "video with callbacks" : "video");
    }
    std::vector<std::string> shown;
};

}  // namespace hangarcontroller

// Registered outside the namespace under the full name. SetUpHangar names the same class to the
// screen controller as text, with a dot in place of the colons.
ENGINE_REGISTER_COMPONENT(hangarcontroller::HomeScreen)
ENGINE_REGISTER_COMPONENT(hangarcontroller::RecordingPlugin)

namespace hangarcontroller {
namespace {

using Param = PlayerInfo::Param;

// BotCount reads the value as participants on one side, and it may be a fraction. The cost is the
// fuel StartMission takes, and the level is the scene name expected once the battle loads.
Mission MakeMission(int32_t id, Mission::MissionType type, const std::string& level, float value, float cost) {
    Mission mission;
    mission.ID = id;
    mission.Name = "mission_" + level;
    mission.LevelName = level;
    mission.Type = type;
    mission.Value = value;
    mission.FuelCost = cost;
    return mission;
}

// A hangar with its controller, tutorial, navigation and loading overlay; the mission table holds a team mission
// first, so that the training ground's first deathmatch is mission 1.
class HungarControllerTest : public hangarstatus::StatusTest {
protected:
    HungarControllerTest() { ResetStatics(); }
    // The loader reference is dropped here and not in ResetStatics, because SetUpHangar points it
    // at the new overlay on every call.
    ~HungarControllerTest() override {
        StaticController::LoadLevel.Reset();
        ResetStatics();
    }

    // A leftover advert count would shift which advert is a video in the next test, and a leftover
    // instance would spoil the checks on whether the hangar was left.
    static void ResetStatics() {
        HungarController::instance.Reset();
        HungarController::_adCounter = 0;
        HungarTutorial::isActive = false;
        HungarTutorial::instantiate.Reset();
    }

    // The step goes into the store before the tutorial component exists, so that its Init already
    // meets the saved value. Player state that the controller must see on entry has to be set
    // before this call.
    void SetUpHangar(int32_t step) {
        Korvalde::SavePrefs::SetInt("HungarTutorial", step, false);
        MissionData::SetMissions({MakeMission(0, Mission::MissionType::TeamDeathmatch, "City", 8.0f, 2.0f),
                                  MakeMission(1, Mission::MissionType::Deathmatch, "Desert", 6.0f, 2.0f)});
        engine::Node::Create("Home")->AddComponent<HomeScreen>();
        engine::Node::Create("Shop")->AddComponent<ShopWindow>();
        engine::Node* navigation = engine::Node::Create("ScreenController");
        // The node stays inactive until FirstScreen is filled in, so the screen controller does
        // not start without knowing which screen to open.
        navigation->SetActive(false);
        navigation->AddComponent<Korvalde::UI::ScreenController>()->FirstScreen = "hangarcontroller.HomeScreen";
        navigation->SetActive(true);
        engine::Node* overlay = engine::Node::Create("LoadLevel");
        loader = overlay->AddComponent<LoadLevel>();
        StaticController::LoadLevel.Reset(loader);
        tutorial = engine::Node::Create("HungarTutorial")->AddComponent<HungarTutorial>();
        tutorial->Init();
        controller = engine::Node::Create("HungarController")->AddComponent<HungarController>();
        controller->HungarTutorial.Reset(tutorial);
        // The new components get their first frames before a test acts. The overlay is switched
        // off only afterwards, so that Loading reads false until a battle load turns it on again.
        Frames(3);
        overlay->SetActive(false);
    }

    bool Loading() const { return loader->GetNode()->ActiveSelf(); }
    // The instance may not exist before the window is first needed, and that counts as not
    // connecting.
    static bool Connecting() {
        return ConnectingWindow::instance && ConnectingWindow::instance->GetNode()->ActiveInHierarchy();
    }
    static bool FuelWindowShown() {
        auto* window = engine::FindObjectOfType<FuelInfoWindow>();
        return window && window->GetNode()->ActiveInHierarchy();
    }

    engine::LogCapture log;
    // These point at components that belong to the scene. They are null until SetUpHangar runs,
    // and each further call replaces them, so do not keep copies across StartProcess.
    LoadLevel* loader = nullptr;
    HungarTutorial* tutorial = nullptr;
    HungarController* controller = nullptr;
};

// Each row is a complete hangar visit: saved step, fuel and premium in, then scene, step, fuel and
// windows out.
TEST_F(HungarControllerTest, MissionStartRoutesTheTutorialTakesFuelAndLoadsTheBattle) {
    struct Case {
        bool tutorialActive;
        int32_t step;
        float fuel;
        bool premium;
        std::string scene;
        int32_t stepAfter;
        float fuelAfter;
        bool fuelWindow;
        bool connecting;
        bool loads;
    };
    // The mission costs 2 fuel: 5 leaves 3, exactly 2 is enough and leaves 0, and 1 is short. A
    // tutorial battle that takes fuel moves the step on, 8 to 9 or 10 to 11, while a free start
    // leaves it. Opponents are asked for at steps 10, 12 and 13 but not at 8 or 9, which is why
    // the connecting window differs between those rows.
    const Case cases[] = {
        // A saved step before the training ground's end restarts the tutorial at step 1: the training ground,
        // whatever the fuel.
        {true, 3, 5.0f, false, "Tutorial", 1, 5.0f, false, false, true},
        {true, 5, 0.0f, false, "Tutorial", 1, 0.0f, false, false, true},
        // The tutorial battle: fuel taken, no opponents asked for.
        {true, 8, 5.0f, false, "Desert", 9, 3.0f, false, false, true},
        {true, 10, 5.0f, false, "Desert", 11, 3.0f, false, true, true},
        // Short of fuel while the tutorial runs: the battle starts free.
        {true, 9, 1.0f, false, "Desert", 9, 1.0f, false, false, true},
        {true, 12, 1.0f, false, "Desert", 12, 1.0f, false, true, true},
        // Past the tutorial.
        {false, 13, 1.0f, false, "Hungar", 13, 1.0f, true, false, false},
        {false, 13, 2.0f, false, "Desert", 13, 0.0f, false, true, true},
        {false, 13, 0.0f, true, "Desert", 13, 0.0f, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " fuel " << c.fuel << " premium " << c.premium);
        StartProcess();
        // The constructor cleared the statics for the first row only; the rows after it need the
        // same clean start.
        ResetStatics();
        if (c.premium) StaticData::SetPremium(3600.0f);
        PlayerInfo::Set(Param::Fuel, c.fuel);
        SetUpHangar(c.step);
        // Set after the setup, because entering the hangar with an unfinished tutorial turns the
        // flag on by itself.
        HungarTutorial::isActive = c.tutorialActive;
        StaticData::CurrentScene = "Hungar";
        StaticData::CurrentMission = 1;

        controller->StartMission();

        EXPECT_EQ(StaticData::CurrentScene, c.scene);
        EXPECT_EQ(HungarTutorial::GetStep(), c.stepAfter);
        // The restart at step 1 stores nothing: the training ground stores its own end.
        EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false), c.step < 7 ? c.step : c.stepAfter);
        EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Fuel), c.fuelAfter);
        EXPECT_EQ(StaticData::CurrentMission, 1);
        EXPECT_EQ(Loading(), c.loads);
        EXPECT_EQ(Connecting(), c.connecting);
        // The loader and the connecting window are checked straight after the call, the fuel
        // window after one more frame.
        Frames(1);
        EXPECT_EQ(FuelWindowShown(), c.fuelWindow);
        // The hangar is left exactly when a battle load has started.
        EXPECT_EQ(HungarController::instance.Get() != nullptr, !c.loads);
    }
}

// Mission 0 is the team mission, so the selection has to move to 1. The table above starts with
// mission 1 already chosen and could not show this.
TEST_F(HungarControllerTest, TheTrainingGroundTakesTheFirstDeathmatchMission) {
    SetUpHangar(4);
    HungarTutorial::isActive = true;
    StaticData::CurrentMission = 0;
    controller->StartMission();
    EXPECT_EQ(StaticData::CurrentScene, "Tutorial");
    EXPECT_EQ(StaticData::CurrentMission, 1);
}

// The fraction is dropped, the player is taken off and the rest counts for two sides: 6 gives 5
// times 2, which is 10, and 3.5 gives 2 times 2, which is 4. A value of 0.5 drops to 0 and must
// end at 0 bots, not at a negative count.
TEST_F(HungarControllerTest, OpponentsAreBothSidesOfEveryOtherWholeParticipant) {
    struct Case {
        float value;
        int32_t count;
    };
    for (const Case c : {Case{1.0f, 0}, Case{3.5f, 4}, Case{6.0f, 10}, Case{0.5f, 0}}) {
        EXPECT_EQ(HungarController::BotCount(MakeMission(0, Mission::MissionType::Deathmatch, "Desert", c.value, 1)),
                  c.count)
            << c.value;
    }
}

// An advert that is shown raises the counter, and a count divisible by three is a video, here the
// third and the sixth.
TEST_F(HungarControllerTest, EveryThirdAdvertIsAVideoOnceThePlayerIsAboveLevelTwo) {
    SetUpHangar(13);
    auto* plugin = engine::Node::Create("Ads")->AddComponent<RecordingPlugin>();
    // The layer is looked up in the scene on first use.
    ASSERT_EQ(Korvalde::KorvaldeLocator::getPlugin(), plugin);

    StaticData::PlayerParams.Level = 3;
    for (int i = 0; i < 6; ++i)
        HungarController::ShowAd();
    EXPECT_EQ(plugin->shown, (std::vector<std::string>{"interstitial", "interstitial", "video", "interstitial",
                                                       "interstitial", "video"}));

    // Level 2 counts without videos: reaching level 3 after two adverts gives a video next.
    plugin->shown.clear();
    HungarController::_adCounter = 0;
    StaticData::PlayerParams.Level = 2;
    for (int i = 0; i < 3; ++i)
        HungarController::ShowAd();
    // Stands for two adverts already shown; the next one brings the count to 3, so it is a video
    // now that the level allows it.
    HungarController::_adCounter = 2;
    StaticData::PlayerParams.Level = 3;
    HungarController::ShowAd();
    EXPECT_EQ(plugin->shown, (std::vector<std::string>{"interstitial", "interstitial", "interstitial", "video"}));
    EXPECT_EQ(HungarController::_adCounter, 3);

    // No advert in the tutorial nor in premium time, and the counter stays.
    plugin->shown.clear();
    // The active flag is still off after a setup with step 13, so it is the stored step 12 that
    // holds the advert back.
    Korvalde::SavePrefs::SetInt("HungarTutorial", 12, false);
    HungarTutorial::instantiate.Reset();
    HungarController::ShowAd();
    // Step 13 ends the tutorial again, which leaves premium time as the sole reason for the second
    // silence.
    Korvalde::SavePrefs::SetInt("HungarTutorial", 13, false);
    StaticData::SetPremium(3600.0f);
    HungarController::ShowAd();
    EXPECT_TRUE(plugin->shown.empty());
    EXPECT_EQ(HungarController::_adCounter, 3);
}

// The reply arrives as column names plus rows of text, and both may be missing. The balances start
// at 0 so that the later sums are exactly what was granted.
TEST_F(HungarControllerTest, LeagueReplySetsTheLeagueAndGrantsItsRewardRow) {
    SetUpHangar(13);
    const DataBaseManager::Columns columns = std::vector<std::string>{"league", "reward"};
    const auto rows = [](std::vector<std::string> row) {
        return DataBaseManager::Rows(std::vector<std::vector<std::string>>{std::move(row)});
    };
    StaticData::PlayerParams.League = 0;
    PlayerInfo::Set(Param::Money, 0.0f);
    PlayerInfo::Set(Param::PremiumMoney, 0.0f);

    // Nothing to read: nothing changes.
    HungarController::OnLeagueGet(std::nullopt, std::nullopt);
    HungarController::OnLeagueGet(columns, DataBaseManager::Rows(std::vector<std::vector<std::string>>{}));
    EXPECT_EQ(StaticData::PlayerParams.League, 0);

    // No reward: only the league.
    HungarController::OnLeagueGet(columns, rows({"2", ""}));
    EXPECT_EQ(StaticData::PlayerParams.League, 2);
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), 0.0f);

    // Promotion to league 1: its third row is paid and stored at once.
    log.Clear();
    // The reward cell is an index from zero, so "2" means the third row, which pays 800 money and
    // 10 premium money.
    HungarController::OnLeagueGet(columns, rows({"1", "2"}));
    EXPECT_EQ(StaticData::PlayerParams.League, 1);
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), 800.0f);
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::PremiumMoney), 10.0f);
    // The log gives the league, whether a reward came with it, and the reward row.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "League and Reward gotten: 1, True, 2"));

    // A league the table lacks, a reward row beyond promotion or an unreadable cell: ignored.
    for (const auto& row : {std::vector<std::string>{"99", ""}, std::vector<std::string>{"1", "3"},
                            std::vector<std::string>{"1", "-1"}, std::vector<std::string>{"x", "1"}}) {
        HungarController::OnLeagueGet(columns, rows(row));
        EXPECT_EQ(StaticData::PlayerParams.League, 1) << row[0] << " " << row[1];
    }
    // The league was already 1, so for the rows with rewards 3 and -1 it is the unchanged money
    // that shows nothing was paid.
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), 800.0f);

    // The grant survives a new process on the same store.
    StartProcess();
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), 800.0f);
}

// Tank 4 is not among the bought ones, so entering the hangar replaces it. The replacement is a
// fixed number and not a pick from the bought list, which holds just tank 1.
TEST_F(HungarControllerTest, AReturningPlayerWithoutTheCurrentTankDrivesTankSeven) {
    StaticData::BoughtTanks = {1};
    StaticData::PlayerParams.TankID = 4;
    StaticData::PlayerParams.Name = "Player";
    SetUpHangar(13);
    EXPECT_EQ(StaticData::PlayerParams.TankID, 7);
    EXPECT_EQ(HungarController::instance.Get(), controller);
    EXPECT_FALSE(HungarTutorial::instantiate) << "a finished tutorial does not run";
    EXPECT_EQ(HungarTutorial::GetStep(), 13);
    EXPECT_FALSE(HungarTutorial::isActive);

    // A tutorial player keeps the tank.
    StartProcess();
    ResetStatics();
    StaticData::BoughtTanks = {1};
    StaticData::PlayerParams.TankID = 4;
    // Step 12 is the last one that still counts as tutorial; the same missing tank is left alone
    // there.
    SetUpHangar(12);
    EXPECT_EQ(StaticData::PlayerParams.TankID, 4);
    EXPECT_TRUE(HungarTutorial::isActive);
}

// No save is asked for here. The tank and the level are changed in memory alone, and must reach
// the store by the time the next process reads it.
TEST_F(HungarControllerTest, QuittingTheHangarKeepsThePlayerState) {
    SetUpHangar(13);
    StaticData::BoughtTanks.push_back(9);
    StaticData::PlayerParams.Level = 6;
    StartProcess();
    EXPECT_NE(std::find(StaticData::BoughtTanks.begin(), StaticData::BoughtTanks.end(), 9),
              StaticData::BoughtTanks.end());
    EXPECT_EQ(StaticData::PlayerParams.Level, 6);
}

}  // namespace
}  // namespace hangarcontroller
