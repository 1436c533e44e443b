#include "game/core/tables/MissionData.h"

#include "engine/core/Log.h"
#include "game/core/tables/AssetJson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <sstream>

namespace {
constexpr std::array<std::string_view, 2> kMissionTypeNames{"Deathmatch", "TeamDeathmatch"};
}  // namespace

std::string_view Mission::MissionTypeName(MissionType type) {
    return AssetJson::NameOf(type, kMissionTypeNames);
}

std::optional<Mission::MissionType> Mission::MissionTypeFromName(std::string_view name) {
    return AssetJson::FromName<MissionType>(name, kMissionTypeNames);
}

void from_json(const nlohmann::json& j, Mission& mission) {
    mission.Name = j.value("Name", std::string());
    mission.Icon = AssetJson::Sprite(j, "Icon");
    mission.Description = j.value("Description", std::string());
    mission.ID = j.value("ID", 0);
    mission.LevelName = j.value("LevelName", std::string());
    mission.Requirements = j.value("Requirements", RequirementType{});
    mission.Type = AssetJson::Member(j, "Type", Mission::MissionType::Deathmatch, Mission::MissionTypeFromName);
    // Read wide, so a count too large for a float shows as infinite instead of an undefined narrowing.
    const double value = j.value("Value", 0.0);
    mission.Value = std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value)
                                                                          : static_cast<float>(value * INFINITY);
    mission.ColorCorrect = AssetJson::Texture(j, "ColorCorrect");
    mission.StartGirlText = j.value("StartGirlText", std::string());
    mission.FuelCost = j.value("FuelCost", 0.0f);
    mission.MusicName = j.value("MusicName", std::string());
    mission.BonusRewardCoef = j.value("BonusRewardCoef", 0.0f);
}

void from_json(const nlohmann::json& j, MissionData& data) {
    data.items = j.value("items", std::vector<Mission>{});
}

void MissionData::Init() {
    if (current) return;
    current = std::make_unique<MissionData>(AssetJson::Load<MissionData>("MissionData").value_or(MissionData{}));
    std::vector<Mission> missions = current->items;
    std::stable_sort(missions.begin(), missions.end(), [](const Mission& a, const Mission& b) { return a.ID < b.ID; });
    for (size_t i = 0; i < missions.size(); ++i) {
        if (missions[i].ID != static_cast<int32_t>(i)) {
            engine::Log::Error("MissionData: the mission IDs are not 0, 1, 2, ... without gaps");
            break;
        }
    }
    for (Mission& mission : missions)
        CheckParticipants(mission);
    _missions = std::move(missions);
}

// A participant count the battle cannot hold would stall its start (every bot is made before it runs), so the
// table refuses it here and the mission keeps its place with as many participants as its arena takes.
void MissionData::CheckParticipants(Mission& mission) {
    // An arena that cannot tell its spawn points bounds nothing (-1).
    const int32_t points = SpawnPoints ? SpawnPoints(mission).value_or(-1) : -1;
    std::ostringstream what;
    if (!std::isfinite(mission.Value)) {
        what << "not a finite number";
    } else if (points >= 0 && std::trunc(mission.Value) > static_cast<float>(points)) {
        what << mission.Value << " participants are more than the arena's " << points << " spawn points";
    } else {
        return;
    }
    const int32_t taken = points >= 0 ? points : 1;
    engine::Log::Error(std::string(File) + ": mission " + std::to_string(mission.ID) + " \"" + mission.Name +
                       "\": Value: " + what.str() + "; refused, the mission takes " + std::to_string(taken));
    mission.Value = static_cast<float>(taken);
}

void MissionData::ResetForTests() {
    current.reset();
    _missions.clear();
}
