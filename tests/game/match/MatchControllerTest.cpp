/*
 * Drives GameController through a match: reports of destroyed objects, respawn and restore rules,
 * level starts, the opening routine, the tutorial battle and leaving. The fixture's Controller()
 * builds a controller and Controller(true) also lets its start routine run. ObjectDestroyed is the
 * main entry: it turns a victim and a sender into match counters, lifetime statistics and money,
 * but only while isGame is set. Much of the state is static and outlives a controller, so loops
 * reset it for each case. Waits use real time because the opening freezes the game's time scale.
 */
#include "MatchFixture.h"

#include "engine/anim/Tweens.h"
#include "engine/data/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/MatchTemplates.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/tables/MissionData.h"
#include "game/interface/TutorialMessage.h"
#include "game/services/report/DeviceReproter.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using WeaponType = Weapon::WeaponType;

class MatchControllerTest : public testsupport::MatchTest {};

// The money belongs to the victim: a bot off the player's side pays its 10 whoever destroyed it,
// even itself or nobody. The kill is credited only if the player is the sender and not the victim.
TEST_F(MatchControllerTest, DeathReportsCreditKillsDeathsAndRewards) {
    struct Case {
        const char* name;
        // Who destroys whom: "player", "bot", "other bot", "self" (the victim itself) or "" for none.
        const char* sender;
        const char* victim;
        WeaponType weapon;
        bool sniper;
        // Expected changes caused by one report; money stands both for the match counter and for
        // the player's purse.
        float kills, deaths, lifetimeKills, money;
    };
    const Case cases[] = {
        {"a shell kill by the player", "player", "bot", WeaponType::Maingun, false, 1, 0, 1, 10},
        {"a ram kill with a sniper shot counts once", "player", "bot", WeaponType::Ram, true, 1, 0, 1, 10},
        {"a bot killing a bot still pays", "other bot", "bot", WeaponType::Maingun, false, 0, 0, 0, 10},
        {"a bot that wrecks itself pays but credits nobody", "self", "bot", WeaponType::Ram, false, 0, 0, 0, 10},
        {"the player killed by a bot", "bot", "player", WeaponType::Maingun, false, 0, 1, 0, 0},
        {"the player wrecking its own tank is a death, not a kill", "self", "player", WeaponType::Ram, false, 0, 1, 0,
         0},
        {"a death without a sender", "", "bot", WeaponType::Maingun, false, 0, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMatch();
        Controller();
        MapActiveObject* player = Player();
        MapActiveObject* bot = Bot("Bot", {{PlayerInfo::Param::Money, 10.0f}});
        MapActiveObject* other = Bot("OtherBot");
        const std::string victimName = c.victim;
        // The victim is chosen before the sender, because "self" refers to it.
        MapActiveObject* victim = victimName == "player" ? player : bot;
        const std::string senderName = c.sender;
        MapActiveObject* sender = senderName == "player"      ? player
                                  : senderName == "bot"       ? bot
                                  : senderName == "other bot" ? other
                                  : senderName == "self"      ? victim
                                                              : nullptr;
        // The purse and the lifetime kills are compared as differences, since they do not belong
        // to a single match; the match counters are compared as they stand.
        const float money = PlayerInfo::Get(PlayerInfo::Param::Money);
        const float lifetimeKills = PlayerStatsCounter::GetStat(LifeStat::DeathMatchKill);

        GameController::ObjectDestroyed(victim, sender, c.weapon, c.sniper);

        EXPECT_EQ(Match(Stat::DuelTanksDestroyed), c.kills);
        EXPECT_EQ(Match(Stat::Deaths), c.deaths);
        EXPECT_EQ(PlayerStatsCounter::GetStat(LifeStat::DeathMatchKill) - lifetimeKills, c.lifetimeKills);
        EXPECT_EQ(Match(Stat::MoneyGain), c.money);
        EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money) - money, c.money);
        Frames(1);
    }
}

TEST_F(MatchControllerTest, RewardsAndKindsCountOnlyForObjectsOffThePlayersSide) {
    struct Case {
        Kind kind;
        Faction faction;
        Stat counted;
        float expected;
    };
    // Neutral objects count like enemy ones, and a friendly object neither counts nor pays. No
    // sender is given, so the result rests on the victim alone.
    const Case cases[] = {
        {Kind::Tree, Faction::None, Stat::TreeDestroyed, 1},
        {Kind::Building, Faction::Enemy, Stat::BuildingsDestroyed, 1},
        {Kind::Vechicle, Faction::Enemy, Stat::VechiclesDestroyed, 1},
        {Kind::Building, Faction::Friend, Stat::BuildingsDestroyed, 0},
        {Kind::Vechicle, Faction::Friend, Stat::VechiclesDestroyed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(c.faction));
        ResetMatch();
        Controller();
        const float fuel = PlayerInfo::Get(PlayerInfo::Param::Fuel);
        // The reward holds money and fuel, so that the test can show one being paid and the other
        // left out.
        MapActiveObject* object =
            Object("Object", c.kind, c.faction, {{PlayerInfo::Param::Money, 10.0f}, {PlayerInfo::Param::Fuel, 5.0f}});
        GameController::ObjectDestroyed(object, nullptr, WeaponType::Maingun, false);
        EXPECT_EQ(Match(c.counted), c.expected);
        EXPECT_EQ(Match(Stat::MoneyGain), 10.0f * c.expected);
        // A fuel price in a reward pays nothing.
        EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Fuel), fuel);
        Frames(1);
    }
}

TEST_F(MatchControllerTest, ReportsOutsideARunningMatchAreIgnored) {
    GameController* controller = Controller();
    MapActiveObject* player = Player();
    MapActiveObject* bot = Bot("Bot", {{PlayerInfo::Param::Money, 10.0f}});
    // Ends the match first. During a match the report below would give one kill and 10 money, as
    // in the first test.
    controller->GameOver("time");
    GameController::ObjectDestroyed(bot, player, WeaponType::Maingun, false);
    EXPECT_EQ(Match(Stat::DuelTanksDestroyed), 0.0f);
    EXPECT_EQ(Match(Stat::MoneyGain), 0.0f);
}

TEST_F(MatchControllerTest, ThePlayersRespawnDependsOnTheTutorialAndTheStartsAndWins) {
    using Resp = GameController::PlayerResp;
    struct Case {
        int32_t step;
        float starts, wins;
        Resp expected;
    };
    // At step 13 the automatic respawn needs both five starts and two wins: 5 starts with 1 win
    // fail, and so do 4 starts with 9 wins. Step 9 gives the tutorial's respawn whatever the
    // counts are.
    const Case cases[] = {
        {13, 5, 1, Resp::None},      {13, 5, 2, Resp::Automatic}, {13, 4, 9, Resp::None},
        {13, 9, 2, Resp::Automatic}, {9, 0, 0, Resp::Tutorial},   {9, 5, 2, Resp::Tutorial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " " + std::to_string(c.starts) + "/" + std::to_string(c.wins));
        // AddStat adds to what is there, so the counters are emptied for each case.
        PlayerStatsCounter::ResetForTests();
        PlayerStatsCounter::Init();
        SetTutorialStep(c.step);
        PlayerStatsCounter::AddStat(LifeStat::DeathMatchStart, c.starts);
        PlayerStatsCounter::AddStat(LifeStat::DeathMatchWon, c.wins);
        EXPECT_EQ(GameController::PlayerRespawn(), c.expected);
    }
}

TEST_F(MatchControllerTest, TheRestoreWindowIsOfferedFromTheFirstRegularBattleOn) {
    // The steps 10 and 11 lie on either side of the limit.
    for (int32_t step : {0, 9, 10, 11, 13}) {
        SetTutorialStep(step);
        EXPECT_EQ(GameController::OffersRestore(), step >= 11) << step;
    }
}

TEST_F(MatchControllerTest, ThePlayersDeathShutsTheBinoculars) {
    engine::Node* display = engine::Node::Create("FightUI");
    auto* fightUi = display->AddComponent<FightUI::FightUI>();
    fightUi->BinocularsPanel = display->AddComponent<BinocularsPanel>();
    fightUi->BinocularsPanel->mainCanvasGroup = display->AddComponent<engine::ui::CanvasGroup>();
    // The controller reaches the binoculars through this static pointer, so the small display
    // built here has to be put in place before the death is reported.
    WorldController::FightUi = fightUi;
    Controller();
    MapActiveObject* player = Player();
    GameController::ObjectDestroyed(player, Bot("Bot"), WeaponType::Maingun, false);
    // The panel fades out over time, so the test lets 0.4 seconds pass before it expects full
    // transparency.
    Rt().RunForReal(0.4f);
    EXPECT_FLOAT_EQ(fightUi->BinocularsPanel->mainCanvasGroup->Alpha(), 0.0f);
}

TEST_F(MatchControllerTest, EveryLevelStartCountsOneStartOutsideTheTutorials) {
    struct Case {
        int32_t step;
        bool trainingGround;
        float starts;
    };
    // A regular battle shows 2 because the level is started twice, once while the controller is
    // set up and once by the call below. Step 9 and the training ground count neither start, while
    // step 11 already counts as regular.
    for (const Case& c : {Case{13, false, 2}, Case{9, false, 0}, Case{13, true, 0}, Case{11, false, 2}}) {
        SCOPED_TRACE(c.step);
        ResetMatch();
        PlayerStatsCounter::ResetForTests();
        PlayerStatsCounter::Init();
        SetTutorialStep(c.step);
        PolygonTutorial::isActive = c.trainingGround;
        MapActiveObject* bot = Bot("Bot");
        GameController* controller = Controller();
        // Leaves a value for the restart to clear.
        GameController::GameStatsCounter->Add(Stat::HitCount, 3.0f);
        controller->StartLevel();
        EXPECT_EQ(PlayerStatsCounter::GetStat(LifeStat::DeathMatchStart), c.starts);
        EXPECT_TRUE(bot->isTarget);
        EXPECT_TRUE(GameController::isGame);
        // A restart begins from fresh counters.
        EXPECT_EQ(Match(Stat::HitCount), 0.0f);
        Frames(1);
    }
}

TEST_F(MatchControllerTest, LeavingMissionOneMarksItPlayed) {
    MissionData::Init();
    for (int32_t mission : {0, 1, 2}) {
        SCOPED_TRACE(mission);
        // The key stays in the preferences, so it is removed each time; otherwise mission 2 would
        // still find the mark of mission 1.
        Prefs().DeleteKey("WinterLevelDone");
        StaticData::CurrentMission = mission;
        // Another scene is set first, so that the switch made by Hungar can be seen.
        StaticData::CurrentScene = "Desert";
        Controller()->Hungar();
        EXPECT_EQ(Prefs().HasKey("WinterLevelDone"), mission == 1);
        EXPECT_EQ(StaticData::CurrentScene, "Hungar");
    }
}

TEST_F(MatchControllerTest, LeavingOrUnloadingStopsEveryTimerAndTween) {
    for (bool unload : {false, true}) {
        SCOPED_TRACE(unload);
        ResetMatch();
        GameController* controller = Controller();
        int fired = 0;
        // One timer with each value of the last flag, and a delayed call tied to the controller's
        // node, so that more than one kind of pending work has to be stopped.
        Timer::StartTimer(
            2.0f, [&] { ++fired; }, true);
        Timer::StartTimer(
            2.0f, [&] { ++fired; }, false);
        engine::Tweens::DelayedCall(
            engine::Ref<engine::Object>(controller->GetNode()), 2.0f, [&] { ++fired; }, true);
        // The player's pending restore window too.
        SetTutorialStep(13);
        // At this step the player's death leaves a delayed window waiting, which must be dropped
        // as well.
        GameController::ObjectDestroyed(Player(), nullptr, WeaponType::Maingun, false);
        if (unload)
            engine::Destroy(controller->GetNode());
        else
            controller->Hungar();
        Frames(1);
        EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
        // Three seconds are longer than the two seconds of every delay above, so a survivor would
        // have fired by now.
        Rt().RunForReal(3.0f);
        EXPECT_EQ(fired, 0);
        // Destroying the node also has to clear the static state, or later code would find a match
        // still running and a dead instance.
        if (unload) {
            EXPECT_FALSE(GameController::isGame);
            EXPECT_FALSE(GameController::instance);
        }
    }
}

TEST_F(MatchControllerTest, TheStartRoutineFreezesTimeAndHandsOverAfterHalfASecondOfRealTime) {
    SetTutorialStep(13);
    Controller(true);
    Frames(1);
    // Time stands still from the first frame while the match already counts as running.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(GameController::isGame);
    // The hand-over to the tutorial has not come yet; this log line marks it.
    EXPECT_FALSE(log.ContainsSubstring("HungarTutorial: "));
    EXPECT_FALSE(engine::Prefs::Get().HasKey(Korvalde::DeviceReproter::ReportMarkerKey));
    // Waits just past the half second in real time, as a wait in game time would not end while the
    // scale is 0.
    Rt().RunForReal(0.6f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "HungarTutorial: 13"));
    // The device report's measurement is asked for at every start; the first one on the device begins it.
    EXPECT_TRUE(engine::Prefs::Get().HasKey(Korvalde::DeviceReproter::ReportMarkerKey));
    // The waiting window keeps time frozen until its countdown ends.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // The routine started the level once, so one start is counted.
    EXPECT_EQ(PlayerStatsCounter::GetStat(LifeStat::DeathMatchStart), 1.0f);
    EXPECT_FALSE(FightUI::MissionMessage::IsShown());
}

TEST_F(MatchControllerTest, TheTrainingGroundRunsTimeAtOnce) {
    PolygonTutorial::isActive = true;
    Controller(true);
    Rt().RunForReal(0.6f);
    // No waiting window holds the training ground back, so time runs when the hand-over is done.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(engine::Prefs::Get().HasKey(Korvalde::DeviceReproter::ReportMarkerKey));
    EXPECT_FALSE(FightUI::MissionMessage::IsShown());
}

TEST_F(MatchControllerTest, TheFirstRegularBattleShowsItsMessageAndTracksThePlayer) {
    SetTutorialStep(11);
    Controller(true);
    Rt().RunForReal(0.6f);
    EXPECT_TRUE(FightUI::MissionMessage::IsShown());
    EXPECT_EQ(FightUI::MissionMessage::Text(), Localizator::s("PilygonTutorial_message12"));
    // The message keeps time frozen for as long as it is shown.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(FirstBattleTracker::currentTracker);
    // The tracker lives from the start of this battle to its end, however it ends; here the time
    // ran out.
    GameController::instance->GameOver("time");
    EXPECT_FALSE(FirstBattleTracker::currentTracker);
}

TEST_F(MatchControllerTest, TheTutorialBattleEndsAtTheSecondKill) {
    Korvalde::Content::RegisterMatchTemplates(engine::Resources::Get());
    SetTutorialStep(9);
    GameController* controller = Controller(true);
    Rt().RunForReal(0.6f);
    EXPECT_EQ(FightUI::MissionMessage::Text(), Localizator::s("PilygonTutorial_message11"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Hiding the message releases the battle. Until then time stands still, so the note with the
    // counter is checked afterwards.
    FightUI::MissionMessage::Hide();
    // Time runs again once the box has slid out.
    Rt().RunForReal(0.6f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    ASSERT_TRUE(controller->noteMessage);
    EXPECT_EQ(controller->noteMessage->Second(), "0/2");
    // A tutorial battle is not counted as a start.
    EXPECT_EQ(PlayerStatsCounter::GetStat(LifeStat::DeathMatchStart), 0.0f);

    MapActiveObject* player = Player();
    // Kills count towards the goal when the player is the sender. The first one changes the note
    // and leaves the match running.
    GameController::ObjectDestroyed(Bot("First"), player, WeaponType::Maingun, false);
    EXPECT_EQ(controller->noteMessage->Second(), "1/2");
    EXPECT_TRUE(GameController::isGame);
    GameController::ObjectDestroyed(Bot("Second"), player, WeaponType::Maingun, false);
    EXPECT_EQ(controller->noteMessage->Second(), "2/2");
    // The note still received its last text, 2/2, before it was hidden, and the second kill ended
    // the match without a call to GameOver from the test.
    EXPECT_FALSE(controller->noteMessage->IsShown());
    EXPECT_FALSE(GameController::isGame);
}

}  // namespace

namespace {

TEST_F(MatchControllerTest, QuittingDuringABattleSavesThePlayersState) {
    Controller(true);
    // Set after the controller has started, so the value can reach the store only through the save
    // made on quitting.
    StaticData::CurrentMission = 3;
    Rt().Quit();
    // The default is 0, so reading 3 shows that the entry was really written.
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("CurrentMission", 0, false), 3);
}

}  // namespace
