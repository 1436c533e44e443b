/*
 * Reads tank records from the JSON asset and converts them to and from NRBF records. The two
 * inputs are treated differently: from_json fills in a default for many missing keys, while From
 * asks for its fields by name and first checks the record's class. To and From mirror each other,
 * so a field added to one must be added to the other with the same name and type.
 */
#include "game/core/tables/TankParams.h"

#include "game/core/tables/AssetJson.h"

void from_json(const nlohmann::json& j, TankClass& tankClass) {
    tankClass.Name = j.value("Name", std::string());
    tankClass.Icon = AssetJson::Sprite(j, "Icon");
}

void from_json(const nlohmann::json& j, TankParams& tank) {
    tank.Name = j.value("Name", std::string());
    // value() falls back to the default when the key is missing; a key that is present with an
    // unsuitable type throws instead.
    tank.ID = j.value("ID", 0);
    tank.IdInClass = j.value("IdInClass", 0);
    tank.Class = j.value("Class", 0);
    tank.Icon = AssetJson::Sprite(j, "Icon");
    tank.Price = j.value("Price", Price{});
    tank.Requirements = j.value("Requirements", RequirementType{});
    tank.Prefab = j.value("Prefab", std::string());
    tank.HungarPrefab = j.value("HungarPrefab", std::string());
    tank.Description = j.value("Description", std::string());
    tank.Params = j.value("Params", std::vector<TankStat>{});
    // The key is spelled this way in the asset reader and in both record conversions. Correcting
    // it in one place alone would break the match with existing data.
    tank.Strenght = j.value("Strenght", 0.0f);
    tank.Coins = j.value("Coins", 0.0f);
    tank.Experience = j.value("Experience", 0.0f);
    tank.UpgradePrices = j.value("UpgradePrices", std::vector<Price>{});
    tank.UpgradeTimes = j.value("UpgradeTimes", std::vector<float>{});
    // The default is 1, the neutral factor, whereas the other numbers read here default to 0.
    tank.UniquePriceMultiplier = j.value("UniquePriceMultiplier", 1.0f);
}

namespace Korvalde {

using engine::io::NrbfValue;

// Builds one record with a named field for each member. Prices, requirements and stats go through
// their own NrbfConvert, so a change to one of those formats also changes what is written for a
// tank.
NrbfValue NrbfConvert<TankParams>::To(const TankParams& v) {
    return NrbfValue::Record("TankParams", {
                                               {"Name", NrbfValue::String(v.Name)},
                                               {"ID", NrbfValue::Int32(v.ID)},
                                               {"IdInClass", NrbfValue::Int32(v.IdInClass)},
                                               {"Class", NrbfValue::Int32(v.Class)},
                                               {"Icon", AssetJson::NameOf(v.Icon)},
                                               {"Price", NrbfConvert<Price>::To(v.Price)},
                                               {"Requirements", NrbfConvert<RequirementType>::To(v.Requirements)},
                                               {"Prefab", NrbfValue::String(v.Prefab)},
                                               {"HungarPrefab", NrbfValue::String(v.HungarPrefab)},
                                               {"Description", NrbfValue::String(v.Description)},
                                               {"Params", NrbfConvert<std::vector<TankStat>>::To(v.Params)},
                                               {"Strenght", NrbfValue::Float(v.Strenght)},
                                               {"Coins", NrbfValue::Float(v.Coins)},
                                               {"Experience", NrbfValue::Float(v.Experience)},
                                               {"UpgradePrices", NrbfConvert<std::vector<Price>>::To(v.UpgradePrices)},
                                               {"UpgradeTimes", NrbfValue::FloatArray(v.UpgradeTimes)},
                                               {"UniquePriceMultiplier", NrbfValue::Float(v.UniquePriceMultiplier)},
                                           });
}

// Rebuilds a tank from a record made by To. The result is a separate object, returned only once
// all fields have been read, so an exception on the way leaves no half-filled tank with the
// caller.
TankParams NrbfConvert<TankParams>::From(const NrbfValue& v) {
    const engine::io::NrbfRecord& r = v.AsRecord();
    // The class name is checked before the fields, so a record of another type is reported as such
    // instead of failing later on some field.
    if (r.className != "TankParams") throw engine::io::NrbfError("a " + r.className + " is not a TankParams");
    TankParams t;
    t.Name = r.At("Name").AsString();
    t.ID = r.At("ID").AsInt32();
    t.IdInClass = r.At("IdInClass").AsInt32();
    t.Class = r.At("Class").AsInt32();
    // The icon is looked up with Find, unlike the other fields, which use At; the result goes
    // straight to SpriteNamed.
    t.Icon = AssetJson::SpriteNamed(r.Find("Icon"));
    t.Price = NrbfConvert<Price>::From(r.At("Price"));
    t.Requirements = NrbfConvert<RequirementType>::From(r.At("Requirements"));
    t.Prefab = r.At("Prefab").AsString();
    t.HungarPrefab = r.At("HungarPrefab").AsString();
    t.Description = r.At("Description").AsString();
    // The element type must match the one used in To, since the converter is chosen at compile
    // time and not from the data.
    t.Params = NrbfConvert<std::vector<TankStat>>::From(r.At("Params"));
    t.Strenght = r.At("Strenght").AsFloat();
    t.Coins = r.At("Coins").AsFloat();
    t.Experience = r.At("Experience").AsFloat();
    t.UpgradePrices = NrbfConvert<std::vector<Price>>::From(r.At("UpgradePrices"));
    t.UpgradeTimes = r.At("UpgradeTimes").AsFloatArray();
    t.UniquePriceMultiplier = r.At("UniquePriceMultiplier").AsFloat();
    return t;
}

}  // namespace Korvalde
