#pragma once

#include "engine/data/Resources.h"
#include "game/core/player/RequirementType.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A battle the player can start.
class Mission {
public:
    enum class MissionType : int32_t { Deathmatch = 0, TeamDeathmatch = 1 };

    // Localisation key of the title.
    std::string Name;
    std::shared_ptr<const engine::Sprite> Icon;
    // Localisation key of the description.
    std::string Description;
    // Identifier and position in MissionData::Missions.
    int32_t ID = 0;
    // The battle scene to load.
    std::string LevelName;
    RequirementType Requirements;
    MissionType Type = MissionType::Deathmatch;
    // Participants including the player: the battle has the truncated value minus 1 bots.
    float Value = 0.0f;
    // Colour-correction lookup texture of the battle camera; none for no correction.
    std::shared_ptr<const engine::Texture> ColorCorrect;
    std::string StartGirlText;
    // Fuel taken when the mission starts.
    float FuelCost = 0.0f;
    // Battle music; empty means "fight_music".
    std::string MusicName;
    // Reward bonus factor; 0 means none.
    float BonusRewardCoef = 0.0f;

    static std::string_view MissionTypeName(MissionType type);
    static std::optional<MissionType> MissionTypeFromName(std::string_view name);
};

void from_json(const nlohmann::json& j, Mission& mission);

// The mission table: the data asset "MissionData", loaded once at start-up.
class MissionData {
public:
    // In the asset's order.
    std::vector<Mission> items;

    // Loads the table once; later calls do nothing. The missions' IDs must be 0, 1, 2, ... without gaps, so that
    // an ID is also a position in Missions; a table that breaks this is logged.
    static void Init();
    // Ordered by ID (equal IDs keep the asset's order); empty before Init.
    static const std::vector<Mission>& Missions() { return _missions; }
    static void SetMissions(std::vector<Mission> missions) { _missions = std::move(missions); }
    static int32_t Count() { return static_cast<int32_t>(_missions.size()); }

    static void ResetForTests();

    // How many spawn points the mission's arena has, none when it cannot be told. The arenas are built above the
    // tables, so their builder fills this in; without it only a non-finite participant count is refused.
    using SpawnPointCount = std::optional<int32_t> (*)(const Mission& mission);
    static inline SpawnPointCount SpawnPoints = nullptr;
    // The file the table is read from, as refusals name it.
    static constexpr const char* File = "MissionData.json";

private:
    static void CheckParticipants(Mission& mission);

    static inline std::unique_ptr<MissionData> current;
    static inline std::vector<Mission> _missions;
};
