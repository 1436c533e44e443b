/*
 * Gives small JSON tables to the mission loader and checks the list it builds: sorted by ID, read
 * once, defaults for absent fields, and participant counts held to what the arena can take. The
 * asset has to be written before the first Init, as a later Init does not read it again. Bad data
 * shows up in the captured log and in the resulting list, not as an exception.
 */
#include "game/core/tables/MissionData.h"

#include "GameDataFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace {

class MissionDataTest : public testsupport::GameDataTest {
protected:
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Mission& m : MissionData::Missions())
            names.push_back(m.Name);
        return names;
    }
};

TEST_F(MissionDataTest, MissionsAreOrderedByIdOnceAndForAll) {
    EXPECT_TRUE(MissionData::Missions().empty()) << "none before Init";
    // The rows stand in the order 2, 0, 1, so file order cannot pass for ID order.
    WriteAsset("MissionData", R"({"items": [
        {"Name": "two", "ID": 2, "Type": "TeamDeathmatch", "Value": 6.9, "LevelName": "City",
         "Requirements": {"Type": "League", "Value": 1}, "FuelCost": 2, "BonusRewardCoef": 0.5},
        {"Name": "zero", "ID": 0, "LevelName": "Desert"},
        {"Name": "one", "ID": 1}]})");
    MissionData::Init();
    EXPECT_EQ(Names(), (std::vector<std::string>{"zero", "one", "two"}));
    EXPECT_EQ(MissionData::Count(), 3);
    const Mission& two = MissionData::Missions()[2];
    EXPECT_EQ(two.ID, 2);
    EXPECT_EQ(two.Type, Mission::MissionType::TeamDeathmatch);
    EXPECT_EQ(two.Value, 6.9f);
    EXPECT_EQ(two.Requirements, (RequirementType{RequirementType::ReqType::League, 1}));
    EXPECT_EQ(two.FuelCost, 2.0f);
    EXPECT_EQ(two.BonusRewardCoef, 0.5f);
    EXPECT_EQ(MissionData::Missions()[1].Type, Mission::MissionType::Deathmatch) << "the default kind";
    EXPECT_EQ(MissionData::Missions()[1].MusicName, "");

    // A reload would leave a single mission, other.
    WriteAsset("MissionData", R"({"items": [{"Name": "other", "ID": 0}]})");
    MissionData::Init();
    EXPECT_EQ(Names(), (std::vector<std::string>{"zero", "one", "two"})) << "a second Init does not reload";
}

TEST_F(MissionDataTest, EqualIdsKeepTheAssetOrderAndGapsAreLogged) {
    // b and c share ID 3 and b comes first in the file, so the sort has to be stable. IDs 0, 3, 3
    // leave a gap, which is logged, but no mission is dropped for it.
    WriteAsset("MissionData", R"({"items": [{"Name": "b", "ID": 3}, {"Name": "a", "ID": 0}, {"Name": "c", "ID": 3}]})");
    MissionData::Init();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "MissionData: the mission IDs are not 0, 1, 2, ... without gaps"));
}

TEST_F(MissionDataTest, AnUnknownMissionKindMakesTheTableUnreadable) {
    WriteAsset("MissionData", R"({"items": [{"Name": "a", "ID": 0, "Type": "Siege"}]})");
    MissionData::Init();
    // One row with an unknown kind costs the whole table, not just that mission.
    EXPECT_TRUE(MissionData::Missions().empty());
    EXPECT_TRUE(log.ContainsSubstring("The data asset \"MissionData\" cannot be read"));
}

// The arena of every mission here has six spawn points.
TEST_F(MissionDataTest, AParticipantCountTheArenaCannotHoldIsRefusedWithFileMissionAndField) {
    // The hook is static and shared with other tests, so it is kept here and put back right after
    // Init, ahead of the ASSERT that could leave the test early.
    const MissionData::SpawnPointCount arenas = MissionData::SpawnPoints;
    MissionData::SpawnPoints = [](const Mission&) { return std::optional<int32_t>(6); };
    WriteAsset("MissionData", R"({"items": [
        {"Name": "fits", "ID": 0, "Value": 6.9},
        {"Name": "crowd", "ID": 1, "Value": 1000000},
        {"Name": "huge", "ID": 2, "Value": 1e39}]})");
    MissionData::Init();
    MissionData::SpawnPoints = arenas;
    const auto& missions = MissionData::Missions();
    ASSERT_EQ(missions.size(), 3u) << "a refused count keeps the mission in its place";
    // The fraction does not count against the limit: 6.9 is accepted for six spawn points and kept
    // as it is, whereas 1000000 is cut to 6.
    EXPECT_EQ(missions[0].Value, 6.9f);
    EXPECT_EQ(missions[1].Value, 6.0f);
    // 1e39 is above the largest float, about 3.4e38, so it has no finite float value. It gets a
    // message of its own but ends at the same 6.
    EXPECT_EQ(missions[2].Value, 6.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "MissionData.json: mission 1 \"crowd\": Value: 1e+06 participants are more than the "
                             "arena's 6 spawn points; refused, the mission takes 6"));
    EXPECT_TRUE(log.ContainsSubstring("MissionData.json: mission 2 \"huge\": Value: not a finite number"));
    EXPECT_FALSE(log.ContainsSubstring("mission 0"));
}

}  // namespace
