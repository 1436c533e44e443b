#include "game/core/tables/MissionData.h"

#include "engine/core/Log.h"
#include "game/core/tables/AssetJson.h"

#include <algorithm>
#include <array>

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
    mission.Value = j.value("Value", 0.0f);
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
    _missions = std::move(missions);
}

void MissionData::ResetForTests() {
    current.reset();
    _missions.clear();
}
