/*
 * Reads a currency amount from asset JSON and converts it to and from an NRBF record.
 */
#include "game/core/player/Price.h"

#include "game/core/tables/AssetJson.h"

namespace {
constexpr const char* kParamEnum = "PlayerInfo+Param";
}  // namespace

void from_json(const nlohmann::json& j, Price& price) {
    price.Type = AssetJson::Member(j, "Type", PlayerInfo::Param::Money, PlayerInfo::ParamFromName);
    // The fallback covers only a missing key; a Value that is present but not a number makes the
    // library throw.
    price.Value = j.value("Value", 0.0f);
}

namespace Korvalde {

engine::io::NrbfValue NrbfConvert<Price>::To(const Price& v) {
    using engine::io::NrbfValue;
    return NrbfValue::Record("Price", {{"Type", NrbfValue::Enum(kParamEnum, static_cast<int32_t>(v.Type))},
                                       {"Value", NrbfValue::Float(v.Value)}});
}

Price NrbfConvert<Price>::From(const engine::io::NrbfValue& v) {
    const engine::io::NrbfRecord& r = v.AsRecord();
    const int32_t type = r.At("Type").AsEnum().value;
    // Tested on the raw number, before the cast, so only 0 to ParamCount - 1 becomes a Param.
    if (type < 0 || type >= PlayerInfo::ParamCount) throw engine::io::NrbfError("a Price of no currency");
    return Price{static_cast<PlayerInfo::Param>(type), r.At("Value").AsFloat()};
}

}  // namespace Korvalde
