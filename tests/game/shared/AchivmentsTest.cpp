/*
 * Tests the achievement manager over a table with several kinds of target. A signed-in player is
 * needed before Init() builds the table, and AchivmentsLoaded() must follow before any achievement
 * becomes current. From then on, statistic changes and direct refreshes examine the current
 * achievement of a kind, and completing it brings up the next. The manager, the sign-in and the
 * tank data are static, so the fixture resets the first two around each test.
 */
#include "GameDataFixture.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/GameCenterManager.h"
#include "game/shared/AchivmentsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Type = AchivmentsManager::AchivmentType;
using Stat = PlayerStatsCounter::StatType;

// The manager over a table the test writes, for a signed-in player whose statistics start at 0.
class AchivmentsTest : public testsupport::GameDataTest {
protected:
    // The three kill targets are listed as 100, 10, 50, so a manager that followed the table's
    // order would fail the tests. The sign-in comes before any Init(), which builds nothing
    // without it.
    AchivmentsTest() {
        AchivmentsManager::ResetForTests();
        GameCenterManager::OnKorvaldeAuthenticate(std::vector<std::string>{"id"},
                                                  std::vector<std::vector<std::string>>{{"player1"}});
        PlayerStatsCounter::Init();
        WriteAsset("AchivmentsList", R"({"AchivmentsInfo": [
            {"ID": "kills_100", "Type": "KillTanks", "Value": 100},
            {"ID": "kills_10", "Type": "KillTanks", "Value": 10},
            {"ID": "kills_50", "Type": "KillTanks", "Value": 50},
            {"ID": "first_blood", "Type": "FirstBlood", "Value": 1},
            {"ID": "immortal", "Type": "Immortal", "Value": 1},
            {"ID": "wins_5", "Type": "FightWin", "Value": 5},
            {"ID": "tanks_2", "Type": "BuyTank", "Value": 2},
            {"ID": "upgrades_3", "Type": "TankUpgrade", "Value": 3},
            {"ID": "top_1", "Type": "OneTopTankUpgrade", "Value": 1},
            {"ID": "all_top_1", "Type": "AllTopTankUpgrade", "Value": 1},
            {"ID": "all_up_1", "Type": "AllTankUpgrade", "Value": 1}
        ]})");
    }
    ~AchivmentsTest() override {
        AchivmentsManager::ResetForTests();
        GameCenterManager::ResetForTests();
    }

    // Does both loading steps in order. An empty service list means that the service reports
    // nothing as completed.
    static void Load(const std::vector<AchivmentsManager::ServiceAchivment>& service = {}) {
        AchivmentsManager::Init();
        AchivmentsManager::AchivmentsLoaded(service);
    }
    // Current() gives null when a kind has no open achievement or nothing is loaded, and both show
    // as "none".
    static std::string CurrentID(Type type) {
        const auto* current = AchivmentsManager::Current(type);
        return current ? current->ID : std::string("none");
    }
};

TEST_F(AchivmentsTest, UnloadedEveryExaminationChangesNothing) {
    AchivmentsManager::Init();
    ASSERT_TRUE(AchivmentsManager::initialized());
    const size_t before = AchivmentsManager::allAchivments().size();
    for (int kind = 0; kind < AchivmentsManager::Achivment::KindCount; ++kind)
        AchivmentsManager::RefreshAchivment(static_cast<Type>(kind));
    // 500 kills would pass all three kill targets, yet the table stays unloaded and nothing
    // becomes current.
    PlayerStatsCounter::AddStat(Stat::DeathMatchKill, 500);
    AchivmentsManager::UpgradesChanged();
    EXPECT_EQ(AchivmentsManager::allAchivments().size(), before);
    EXPECT_FALSE(AchivmentsManager::loaded());
    EXPECT_EQ(CurrentID(Type::KillTanks), "none");

    // Nor does a player who is not signed in get a table.
    AchivmentsManager::ResetForTests();
    GameCenterManager::ResetForTests();
    AchivmentsManager::Init();
    EXPECT_FALSE(AchivmentsManager::initialized());
}

TEST_F(AchivmentsTest, TheLowestOpenTargetIsCurrentAndTheNextOneFollowsItsCompletion) {
    Load();
    EXPECT_EQ(CurrentID(Type::KillTanks), "kills_10");
    PlayerStatsCounter::AddStat(Stat::DeathMatchKill, 9);
    EXPECT_EQ(CurrentID(Type::KillTanks), "kills_10");
    // The total is now exactly 10, which shows that reaching a target is enough.
    PlayerStatsCounter::AddStat(Stat::DeathMatchKill, 1);
    EXPECT_EQ(CurrentID(Type::KillTanks), "kills_50");
    // One statistic change examines one achievement, however far the total has gone.
    PlayerStatsCounter::AddStat(Stat::DeathMatchKill, 500);
    // The total is 510, beyond both 50 and 100, but this change completed kills_50 alone. It takes
    // the further kill below to examine kills_100.
    EXPECT_EQ(CurrentID(Type::KillTanks), "kills_100");
    PlayerStatsCounter::AddStat(Stat::DeathMatchKill, 1);
    EXPECT_EQ(CurrentID(Type::KillTanks), "none");
    // A statistic nobody watches examines nothing.
    PlayerStatsCounter::AddStat(Stat::DeathMatchWon, 5);
    EXPECT_EQ(CurrentID(Type::FightWin), "none");
    PlayerStatsCounter::AddStat(Stat::BulletShot, 1);
    EXPECT_EQ(CurrentID(Type::FightWin), "none");
}

TEST_F(AchivmentsTest, AnAchievementCompletedOnTheDeviceOrAtTheServiceIsNeverCurrent) {
    // The key is "Achivment_" followed by the ID, and a value of 1 marks it as completed on this
    // device.
    Prefs().SetInt("Achivment_kills_10", 1);
    Load({{"kills_50", true}, {"kills_100", false}});
    EXPECT_EQ(CurrentID(Type::KillTanks), "kills_100");
    const auto& all = AchivmentsManager::allAchivments();
    // An achievement the service reports as completed is dropped from the list, not just passed
    // over.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& a) { return a.ID == "kills_50"; }), 0);
    // Loading completes no one-shot achievement: their events have not happened.
    EXPECT_EQ(CurrentID(Type::FirstBlood), "first_blood");
    EXPECT_EQ(CurrentID(Type::Immortal), "immortal");
}

TEST_F(AchivmentsTest, EventsCompleteTheirKindAndTheMeasuresCountOwnedTanksAndTechnologySlots) {
    Load();
    AchivmentsManager::RefreshAchivment(Type::FirstBlood);
    EXPECT_EQ(CurrentID(Type::FirstBlood), "none");
    EXPECT_EQ(CurrentID(Type::Immortal), "immortal");

    struct Case {
        Type type;
        float measure;
    };
    StaticData::BoughtTanks = {0, 3, 5};
    // Tank 0 fully at the top, tank 1 with one slot untouched.
    StaticData::Technologies = {{5, 5, 5}, {2, 0, 5}};
    for (const Case& c : std::vector<Case>{{Type::BuyTank, 2.0f},
                                           {Type::TankUpgrade, 5.0f},
                                           {Type::OneTopTankUpgrade, 4.0f},
                                           {Type::AllTopTankUpgrade, 1.0f},
                                           {Type::AllTankUpgrade, 1.0f},
                                           {Type::FirstBlood, 0.0f}}) {
        // Kinds completed by an event have no measure, so the result is empty for FirstBlood and
        // must be tested before it is called.
        const auto measure = AchivmentsManager::MeasureOf(c.type);
        if (c.type == Type::FirstBlood) {
            EXPECT_FALSE(measure);
        } else {
            ASSERT_TRUE(measure);
            EXPECT_FLOAT_EQ(measure(), c.measure) << static_cast<int>(c.type);
        }
    }
    AchivmentsManager::RefreshAchivment(Type::BuyTank);
    // Covers the four upgrade kinds in one call, while BuyTank needs its own refresh above.
    AchivmentsManager::UpgradesChanged();
    for (Type done :
         {Type::BuyTank, Type::TankUpgrade, Type::OneTopTankUpgrade, Type::AllTopTankUpgrade, Type::AllTankUpgrade})
        EXPECT_EQ(CurrentID(done), "none") << static_cast<int>(done);
}

TEST_F(AchivmentsTest, AnUnconfirmedCompletionStartsCompletedNextTime) {
    Load();
    // Works on a copy, so the manager's own entry is untouched. What carries over is the saved
    // preference, which ResetForTests() leaves in place for the next Load() to find.
    AchivmentsManager::Achivment achivment = *AchivmentsManager::Current(Type::FightWin);
    achivment.Complete(false);
    EXPECT_EQ(Prefs().GetInt("Achivment_wins_5", 0), 1);
    AchivmentsManager::ResetForTests();
    Load();
    EXPECT_EQ(CurrentID(Type::FightWin), "none");
}

}  // namespace
