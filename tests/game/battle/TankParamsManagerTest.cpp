/*
 * Checks how a tank's stats are put together: the catalogue value plus the entry of each reached
 * technology level, then scaled by coefficients or raised by timed bonuses. SetUp writes small
 * tank and technology assets, and the tests build managers from tank 0 and a list of levels and
 * read the results through GetValue.
 */
#include "game/battle/world/tank/TankParamsManager.h"

#include "GameDataFixture.h"
#include "game/core/tables/TankParamsList.h"

#include <vector>

namespace {

using Stat = TankStat::StatType;
using Param = TankParamsManager::TankPhysicalParam;

class TankParamsManagerTest : public testsupport::GameDataTest {
protected:
    void SetUp() override {
        WriteAsset("TankParamsList", R"({"TankClasses": [{"Name": "a"}, {"Name": "b"}], "TankParams": [
            {"Name": "t0", "ID": 0, "Class": 1, "Params": [{"Type": "Health", "Value": 120}, {"Type": "Speed", "Value": 1.5},
                                                             {"Type": "Mobility", "Value": 0.5}]}]})");
        // Tank 0 has Class 1, which selects the second TankClass entry of each technology. The
        // first entries differ (Health 1, or no levels), so reading the wrong class would change
        // the expected sums.
        WriteAsset("TechnologiesList", R"({"Technologies": [
            {"Name": "armor", "ID": 0, "TechnoType": "Armor", "TankClass": [
                {"Levels": [{"TankStats": [{"Type": "Health", "Value": 1}]}]},
                {"Levels": [{"TankStats": [{"Type": "Health", "Value": 10}]}, {"TankStats": [{"Type": "Health", "Value": 25}]},
                            {"TankStats": [{"Type": "Health", "Value": 45}, {"Type": "Defence", "Value": 0.5}]}]}]},
            {"Name": "engine", "ID": 1, "TechnoType": "Engine", "TankClass": [
                {"Levels": []}, {"Levels": [{"TankStats": [{"Type": "Speed", "Value": 0.25}]}]}]}]})");
    }
};

TEST_F(TankParamsManagerTest, TheReachedLevelOfEachTechnologyIsAddedToTheCatalogueStats) {
    struct Case {
        std::vector<int32_t> technologies;
        float health, defence, speed;
    };
    // The place in the list picks the technology and the number is its level: level n reads entry
    // n - 1, and 0 adds nothing. {2, 1} gives Health 120 + 25 = 145 and Speed 1.5 + 0.25 = 1.75;
    // {9, 4} stops at the last entries, so Health is 120 + 45 = 165.
    const Case cases[] = {
        {{}, 120.0f, 0.0f, 1.5f},           {{0, 0}, 120.0f, 0.0f, 1.5f},  {{1}, 130.0f, 0.0f, 1.5f},
        {{2, 1}, 145.0f, 0.0f, 1.75f},  // only level 2's entry, not levels 1 and 2 together
        {{3}, 165.0f, 0.5f, 1.5f},          {{9, 4}, 165.0f, 0.5f, 1.75f},  // beyond the list: its last entry
        {{1, 0, 7, 7}, 130.0f, 0.0f, 1.5f},  // longer than the catalogue: the rest is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.technologies));
        TankParamsManager stats(0, c.technologies);
        EXPECT_FLOAT_EQ(stats.GetValue(Stat::Health), c.health);
        // The tank has no Defence row and the stat then starts at 0, unlike Damage and ShootSpeed
        // below, which start at 1.
        EXPECT_FLOAT_EQ(stats.GetValue(Stat::Defence), c.defence);
        EXPECT_FLOAT_EQ(stats.GetValue(Stat::Speed), c.speed);
        EXPECT_FLOAT_EQ(stats.GetValue(Stat::Damage), 1.0f) << "a missing stat takes its default";
        EXPECT_FLOAT_EQ(stats.GetValue(Stat::ShootSpeed), 1.0f);
    }
}

TEST_F(TankParamsManagerTest, CoefficientsScaleTheStatsAndThePhysicalParameters) {
    TankParamsManager stats(0, {0, 1});
    EXPECT_FLOAT_EQ(stats.GetValue(Param::Acceleration), 40.0f);
    EXPECT_FLOAT_EQ(stats.GetValue(Param::MaxSpeed), 21.0f);
    EXPECT_FLOAT_EQ(stats.GetValue(Param::RotateSpeed), 0.6981317f * 0.5f);
    // Mobility goes from 0.5 to 1, which doubles both the acceleration and the turn rate checked
    // below.
    stats.SetAdditionCoef(Stat::Mobility, 2.0f);
    stats.SetAdditionCoef(Stat::Health, 0.5f);
    EXPECT_FLOAT_EQ(stats.GetValue(Param::Acceleration), 80.0f);
    EXPECT_FLOAT_EQ(stats.GetValue(Param::RotateSpeed), 0.6981317f);
    EXPECT_FLOAT_EQ(stats.GetValue(Stat::Health), 60.0f);
    EXPECT_FLOAT_EQ(stats.GetBonus(Stat::Health), 60.0f);
    EXPECT_FLOAT_EQ(stats.GetValue(static_cast<Param>(7)), 0.0f);
}

TEST_F(TankParamsManagerTest, ATimedBonusLastsItsSecondsAndAStatListedTwiceKeepsItsFirstRow) {
    TankParamsManager stats(0, {});
    stats.AddBonus(Stat::Damage, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(stats.GetValue(Stat::Damage), 1.5f);
    Rt().RunFor(1.2f);
    EXPECT_FLOAT_EQ(stats.GetValue(Stat::Damage), 1.0f);

    WriteAsset("TankParamsList", R"({"TankParams": [{"Name": "t0", "ID": 0, "Params": [
        {"Type": "Health", "Value": 50}, {"Type": "Health", "Value": 70}]}]})");
    TankParamsList::ResetForTests();
    log.Clear();
    // With no levels passed, 50 is the bare first row; taking the last row would give 70, and
    // adding both 120.
    TankParamsManager twice(0, {});
    EXPECT_FLOAT_EQ(twice.GetValue(Stat::Health), 50.0f);
    EXPECT_TRUE(log.ContainsSubstring("lists Health twice"));
}

}  // namespace
