/*
 * Converts single stats between memory and their two outside forms: assets name the stat type as
 * text, while cached records hold it as a number. Both forms depend on the order of StatType, so
 * reordering it changes the meaning of stored records.
 */
#include "game/core/tables/TankStat.h"

#include "game/core/tables/AssetJson.h"

#include <array>

namespace {
// Indexed by the enum's value, so the order must match StatType.
constexpr std::array<std::string_view, TankStat::StatTypeCount> kStatTypeNames{"Damage", "ShootSpeed", "Health",
                                                                               "Speed",  "Mobility",   "Defence"};
constexpr const char* kStatTypeEnum = "TankStat+StatType";
}  // namespace

std::string_view TankStat::StatTypeName(StatType type) {
    return AssetJson::NameOf(type, kStatTypeNames);
}

std::optional<TankStat::StatType> TankStat::StatTypeFromName(std::string_view name) {
    return AssetJson::FromName<StatType>(name, kStatTypeNames);
}

void from_json(const nlohmann::json& j, TankStat& stat) {
    stat.Type = AssetJson::Member(j, "Type", TankStat::StatType::Damage, TankStat::StatTypeFromName);
    stat.Value = j.value("Value", 0.0f);
}

void from_json(const nlohmann::json& j, TankStatWithIcon& stat) {
    // The cast selects the base overload; without it this function would call itself without end.
    from_json(j, static_cast<TankStat&>(stat));
    stat.Icon = AssetJson::Sprite(j, "Icon");
}

namespace Korvalde {

engine::io::NrbfValue NrbfConvert<TankStat>::To(const TankStat& v) {
    using engine::io::NrbfValue;
    return NrbfValue::Record("TankStat", {{"Type", NrbfValue::Enum(kStatTypeEnum, static_cast<int32_t>(v.Type))},
                                          {"Value", NrbfValue::Float(v.Value)}});
}

TankStat NrbfConvert<TankStat>::From(const engine::io::NrbfValue& v) {
    const engine::io::NrbfRecord& r = v.AsRecord();
    const int32_t type = r.At("Type").AsEnum().value;
    // Checked before the cast: 0 to 5 pass, 6 throws.
    if (type < 0 || type >= TankStat::StatTypeCount) throw engine::io::NrbfError("a TankStat of no stat type");
    return TankStat{static_cast<TankStat::StatType>(type), r.At("Value").AsFloat()};
}

}  // namespace Korvalde
