/*
 * Turns technologies into typed values from two sources: the from_json overloads read JSON, while
 * NrbfConvert writes and reads NRBF records. Both follow the nesting of technology, tank class and
 * level, with LevelTo and ClassTo building the inner records and LevelFrom and ClassFrom taking
 * them apart. JSON fills absent keys with defaults, while the record reader checks the class name
 * and the kind and throws on a mismatch. Field names are shared by the writing and reading halves,
 * so they must change together.
 */
#include "game/core/tables/Technology.h"

#include "game/core/tables/AssetJson.h"

#include <array>

namespace {

// Indexed by the numeric value of Technology::Type, so the order must match the enum: Track is 4
// and kTypeNames[4] is "Track". The size also serves as the upper bound for kinds read from a
// record.
constexpr std::array<std::string_view, 6> kTypeNames{"Armor", "Gun", "Engine", "Tower", "Track", "Defence"};
// Written next to the enum's number in each record; From reads just the number back.
constexpr const char* kTypeEnum = "Technology+Type";

using engine::io::NrbfValue;

NrbfValue LevelTo(const Technology::TechnologyLevel& level) {
    return NrbfValue::Record("TechnologyLevel",
                             {{"TankStats", Korvalde::NrbfConvert<std::vector<TankStat>>::To(level.TankStats)},
                              {"Requirement", Korvalde::NrbfConvert<RequirementType>::To(level.Requirement)}});
}

Technology::TechnologyLevel LevelFrom(const NrbfValue& v) {
    const engine::io::NrbfRecord& r = v.AsRecord();
    Technology::TechnologyLevel level;
    level.TankStats = Korvalde::NrbfConvert<std::vector<TankStat>>::From(r.At("TankStats"));
    level.Requirement = Korvalde::NrbfConvert<RequirementType>::From(r.At("Requirement"));
    return level;
}

NrbfValue ClassTo(const Technology::TankClassTechnologies& levels) {
    std::vector<NrbfValue> items;
    for (const auto& level : levels.Levels)
        items.push_back(LevelTo(level));
    return NrbfValue::Record("TankClassTechnologies", {{"Levels", NrbfValue::GenericList(std::move(items))}});
}

// Appends in stored order, which keeps level 1 at index 0.
Technology::TankClassTechnologies ClassFrom(const NrbfValue& v) {
    Technology::TankClassTechnologies levels;
    for (const NrbfValue& item : v.AsRecord().At("Levels").AsGenericList())
        levels.Levels.push_back(LevelFrom(item));
    return levels;
}

}  // namespace

std::string_view Technology::TypeName(Type type) {
    return AssetJson::NameOf(type, kTypeNames);
}

std::optional<Technology::Type> Technology::TypeFromName(std::string_view name) {
    return AssetJson::FromName<Type>(name, kTypeNames);
}

void from_json(const nlohmann::json& j, Technology::TechnologyLevel& level) {
    // value() falls back to the default when the key is absent; a key that is present with the
    // wrong type throws instead.
    level.TankStats = j.value("TankStats", std::vector<TankStat>{});
    level.Requirement = j.value("Requirement", RequirementType{});
}

void from_json(const nlohmann::json& j, Technology::TankClassTechnologies& levels) {
    levels.Levels = j.value("Levels", std::vector<Technology::TechnologyLevel>{});
}

void from_json(const nlohmann::json& j, Technology& technology) {
    technology.Name = j.value("Name", std::string());
    technology.ID = j.value("ID", 0);
    // Kinds are spelled by name in JSON and by number in the records, so this path goes through
    // TypeFromName.
    technology.TechnoType = AssetJson::Member(j, "TechnoType", Technology::Type::Armor, Technology::TypeFromName);
    technology.Description = j.value("Description", std::string());
    technology.SmallIcon = AssetJson::Sprite(j, "SmallIcon");
    technology.BigIcon = AssetJson::Sprite(j, "BigIcon");
    technology.TankClass = j.value("TankClass", std::vector<Technology::TankClassTechnologies>{});
}

namespace Korvalde {

NrbfValue NrbfConvert<Technology>::To(const Technology& v) {
    std::vector<NrbfValue> classes;
    for (const auto& levels : v.TankClass)
        classes.push_back(ClassTo(levels));
    return NrbfValue::Record("Technology",
                             {
                                 {"Name", NrbfValue::String(v.Name)},
                                 {"ID", NrbfValue::Int32(v.ID)},
                                 {"TechnoType", NrbfValue::Enum(kTypeEnum, static_cast<int32_t>(v.TechnoType))},
                                 {"Description", NrbfValue::String(v.Description)},
                                 {"SmallIcon", AssetJson::NameOf(v.SmallIcon)},
                                 {"BigIcon", AssetJson::NameOf(v.BigIcon)},
                                 {"TankClass", NrbfValue::GenericList(std::move(classes))},
                             });
}

Technology NrbfConvert<Technology>::From(const NrbfValue& v) {
    const engine::io::NrbfRecord& r = v.AsRecord();
    // Checked before any field is read, so a record of another class is refused by name.
    if (r.className != "Technology") throw engine::io::NrbfError("a " + r.className + " is not a Technology");
    Technology t;
    t.Name = r.At("Name").AsString();
    t.ID = r.At("ID").AsInt32();
    const int32_t type = r.At("TechnoType").AsEnum().value;
    // Tested before the cast, because a cast accepts any number: 0 to 5 pass, while -1 and 6
    // throw.
    if (type < 0 || type >= static_cast<int32_t>(kTypeNames.size()))
        throw engine::io::NrbfError("a Technology of no kind");
    t.TechnoType = static_cast<Technology::Type>(type);
    t.Description = r.At("Description").AsString();
    t.SmallIcon = AssetJson::SpriteNamed(r.Find("SmallIcon"));
    t.BigIcon = AssetJson::SpriteNamed(r.Find("BigIcon"));
    // The position in this list is the tank class, so the entries must keep their order.
    for (const NrbfValue& item : r.At("TankClass").AsGenericList())
        t.TankClass.push_back(ClassFrom(item));
    return t;
}

}  // namespace Korvalde
