#pragma once

#include "engine/io/NrbfValue.h"
#include "game/core/store/NrbfConvert.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A player's profile, the player's own or a bot's: name, level, region, the cosmetic slots of the tank on show,
// the current tank, the weekly league and the clan. Kept as JSON text.
class PlayerParams {
public:
    // The defaults of a new player.
    PlayerParams() = default;
    // Starts from the defaults and takes every field the text holds. EquipedCards is taken only when the text has
    // more than one entry; a Level of 0 or less becomes 1. A field of another JSON type keeps its default. Throws
    // std::invalid_argument when the text is not a JSON object.
    explicit PlayerParams(std::string_view json);

    // One JSON object, keys in the order of the fields below; absent strings are written as "".
    std::string ToString() const;

    bool operator==(const PlayerParams&) const = default;

    std::string Name;
    int32_t Level = 1;
    // Lower-case flag name, empty until chosen.
    std::string Region;
    // Camouflage ID, head decal ID, side decal ID of the tank on show.
    std::vector<int32_t> EquipedCards{0, 1};
    int32_t TankID = 0;
    // The weekly league ID.
    int32_t League = 0;
    // Clan ID and name, empty without a clan.
    std::string Clan;
    std::string ClanName;
};

// The whole-object form that older stores hold under "PlayerParams"; fields the record lacks keep their defaults.
namespace Korvalde {
template <>
struct NrbfConvert<PlayerParams> {
    static engine::io::NrbfValue To(const PlayerParams& v);
    static PlayerParams From(const engine::io::NrbfValue& v);
};
}  // namespace Korvalde
