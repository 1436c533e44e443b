// The shipped tables: their IDs index the player state, their keys must translate, their prices make a game.
#include "GameDataFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/tables/LeagueList.h"
#include "game/core/tables/MissionData.h"
#include "game/core/tables/RankList.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class GameTablesContentTest : public testsupport::GameDataTest {
protected:
    // Fills the mission table before a test body reads it; the tank and technology tables are
    // reached through their instance accessors below.
    GameTablesContentTest() { MissionData::Init(); }
    static const TankParamsList& Tanks() { return TankParamsList::Instant(); }
    static const TechnologiesList& Techs() { return TechnologiesList::Instance(); }
};

// Each loop compares the ID with the position, so inserting or reordering a table row without
// renumbering fails here. The size checks in front keep an empty table from passing unnoticed.
TEST_F(GameTablesContentTest, IdsArePositionsSoThatThePlayerStateCanIndexByThem) {
    ASSERT_GE(Tanks().TankParams.size(), 8u);
    for (size_t i = 0; i < Tanks().TankParams.size(); ++i)
        EXPECT_EQ(Tanks().TankParams[i].ID, static_cast<int32_t>(i));
    ASSERT_FALSE(Techs().Technologies.empty());
    for (size_t i = 0; i < Techs().Technologies.size(); ++i)
        EXPECT_EQ(Techs().Technologies[i].ID, static_cast<int32_t>(i));
    ASSERT_FALSE(MissionData::Missions().empty());
    for (size_t i = 0; i < MissionData::Missions().size(); ++i)
        EXPECT_EQ(MissionData::Missions()[i].ID, static_cast<int32_t>(i));
    for (int32_t id = 0; id < LeagueList::GetLeagueCount(); ++id)
        EXPECT_EQ(LeagueList::GetLeague(id).ID, id);
    EXPECT_EQ(TankParamsList::GetTank(StaticData::StarterTankID).ID, StaticData::StarterTankID);
    // Reading the tables must log nothing above Info, so a warning from the loading code fails the
    // test with its own text.
    for (const engine::LogLine& line : log.Lines())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

TEST_F(GameTablesContentTest, EveryTankFitsItsClassAndEveryTechnologyLevel) {
    ASSERT_EQ(Tanks().TankClasses.size(), 4u);
    // Collects the classes that tanks really use; the comparison after the loop then shows that
    // none of the four is without a tank.
    std::set<int32_t> classesUsed;
    for (const TankParams& tank : Tanks().TankParams) {
        classesUsed.insert(tank.Class);
        // Both bounds are ASSERTs because the class is used as an index further down, and an
        // out-of-range value must end the test first.
        ASSERT_GE(tank.Class, 0) << tank.Name;
        ASSERT_LT(static_cast<size_t>(tank.Class), Tanks().TankClasses.size()) << tank.Name;
        // A failed insert reveals a stat listed twice. Together with the size check this means
        // that a tank lists as many different stats as there are types.
        std::set<TankStat::StatType> types;
        for (const TankStat& stat : tank.Params)
            EXPECT_TRUE(types.insert(stat.Type).second) << tank.Name << " lists a stat twice";
        EXPECT_EQ(types.size(), static_cast<size_t>(TankStat::StatTypeCount)) << tank.Name;
        EXPECT_FALSE(tank.Prefab.empty()) << tank.Name;
        // An upgrade's price and delivery time are indexed by the installed level count.
        for (const Technology& tech : Techs().Technologies) {
            ASSERT_EQ(tech.TankClass.size(), Tanks().TankClasses.size()) << tech.Name;
            // With five levels, upgrades start from 0 to 4 installed levels, so five prices and
            // five times are needed. Longer lists are allowed.
            const size_t levels = tech.TankClass[static_cast<size_t>(tank.Class)].Levels.size();
            EXPECT_GE(tank.UpgradePrices.size(), levels) << tank.Name << " / " << tech.Name;
            EXPECT_GE(tank.UpgradeTimes.size(), levels) << tank.Name << " / " << tech.Name;
        }
    }
    EXPECT_EQ(classesUsed, (std::set<int32_t>{0, 1, 2, 3}));
    // A level without stats would be an upgrade that changes nothing.
    for (const Technology& tech : Techs().Technologies)
        for (const auto& tankClass : tech.TankClass)
            for (const auto& level : tankClass.Levels)
                EXPECT_FALSE(level.TankStats.empty()) << tech.Name;
}

TEST_F(GameTablesContentTest, MissionsOfBothKindsAndOneForANewPlayer) {
    const auto& missions = MissionData::Missions();
    // Returns the end iterator when no mission has the type, which is why the result is asserted
    // before it is dereferenced.
    auto firstOf = [&](Mission::MissionType type) {
        return std::find_if(missions.begin(), missions.end(), [type](const Mission& m) { return m.Type == type; });
    };
    ASSERT_NE(firstOf(Mission::MissionType::TeamDeathmatch), missions.end());
    const auto first = firstOf(Mission::MissionType::Deathmatch);
    ASSERT_NE(first, missions.end());
    // Compares the whole requirement, so both another kind of requirement and a level other than 1
    // fail.
    EXPECT_EQ(first->Requirements, (RequirementType{RequirementType::ReqType::Level, 1}))
        << "the training ground's mission is open to a new player";
    for (const Mission& m : missions) {
        EXPECT_FALSE(m.LevelName.empty()) << m.Name;
        EXPECT_GE(m.Value, 2.0f) << m.Name << " has bots";
        EXPECT_GT(m.FuelCost, 0.0f) << m.Name;
    }
}

TEST_F(GameTablesContentTest, ANewPlayerAffordsAnUpgradeSoonAndASecondTankLater) {
    // What a new player holds, and the base silver of a won battle.
    const float start = 250.0f, win = 100.0f;
    // The bounds follow from the two sums above: the first upgrade must cost more than 250, so
    // that it is not affordable at once, and at most 250 + 5 * 100 = 750.
    const TankParams& starter = TankParamsList::GetTank(StaticData::StarterTankID);
    ASSERT_FALSE(starter.UpgradePrices.empty());
    EXPECT_EQ(starter.UpgradePrices[0].Type, PlayerInfo::Param::Money);
    EXPECT_GT(starter.UpgradePrices[0].Value, start);
    EXPECT_LE(starter.UpgradePrices[0].Value, start + 5 * win) << "a few battles";
    // The first level of each technology may require at most 1 for the starter's class, so that
    // price alone holds back the first upgrade.
    for (const Technology& tech : Techs().Technologies)
        EXPECT_LE(tech.TankClass[static_cast<size_t>(starter.Class)].Levels[0].Requirement.Value, 1.0f) << tech.Name;

    // If no other tank is sold for Money, this start value remains and fails the upper bound
    // below, so the missing tank is noticed.
    float cheapest = 1e9f;
    for (const TankParams& tank : Tanks().TankParams)
        if (tank.ID != starter.ID && tank.Price.Type == PlayerInfo::Param::Money)
            cheapest = std::min(cheapest, tank.Price.Value);
    // The cheapest second tank must cost more than 250 + 10 * 100 = 1250 and at most 250 + 40 *
    // 100 = 4250.
    EXPECT_GT(cheapest, start + 10 * win);
    EXPECT_LE(cheapest, start + 40 * win) << "a few dozen battles";
}

TEST_F(GameTablesContentTest, EveryNameTranslatesInBothLanguages) {
    // Gathers the keys of all tables first, so that both languages are asked for the same list in
    // the same order. Keys may repeat, which does no harm.
    std::vector<std::string> keys;
    for (const TankParams& tank : Tanks().TankParams)
        keys.insert(keys.end(), {tank.Name, tank.Description});
    for (const TankClass& tankClass : Tanks().TankClasses)
        keys.push_back(tankClass.Name);
    for (const Technology& tech : Techs().Technologies)
        keys.insert(keys.end(), {tech.Name, tech.Description});
    for (const Mission& mission : MissionData::Missions())
        keys.insert(keys.end(), {mission.Name, mission.Description});
    for (int32_t id = 0; id < LeagueList::GetLeagueCount(); ++id)
        keys.push_back(LeagueList::GetLeague(id).Name);
    RankList::Init();
    // Levels 0 to 100 inclusive add 101 keys; neighbouring levels may well share a rank.
    for (int32_t level = 0; level <= 100; ++level)
        keys.push_back(RankList::GetRankInfo(level).Name);

    // Each list runs parallel to the keys: texts[0][i] and texts[1][i] are the English and Russian
    // text of keys[i]. The comparison at the end depends on that.
    std::vector<std::string> texts[2];
    const engine::SystemLanguage languages[2] = {engine::SystemLanguage::English, engine::SystemLanguage::Russian};
    for (int l = 0; l < 2; ++l) {
        // The language is a global setting, so all texts of one language are read before the
        // switch to the next.
        Localizator::SwitchLanguage(languages[l]);
        for (const std::string& key : keys) {
            ASSERT_FALSE(key.empty());
            texts[l].push_back(Localizator::s(key));
            EXPECT_FALSE(texts[l].back().empty()) << key;
            // A text equal to its key is taken as a missing translation, so a key must not itself
            // be the displayed wording.
            EXPECT_NE(texts[l].back(), key) << key;
        }
    }
    EXPECT_FALSE(log.ContainsSubstring("key not found"));
    // Names that are legitimately the same in both languages would fail here as well, so each
    // entry needs a Russian text that differs.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_NE(texts[0][i], texts[1][i]) << keys[i] << ": the Russian text is a copy of the English one";
}

}  // namespace
