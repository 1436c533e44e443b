/*
 * Decides whether the profile held in StaticData meets an unlock condition and words that
 * condition for display. Type selects what the float Value means, a player level or a league ID,
 * and both the check and the text branch on it. Conditions arrive from asset JSON or from an NRBF
 * record.
 */
#include "game/core/player/RequirementType.h"

#include "engine/text/NumberFormat.h"
#include "game/core/tables/AssetJson.h"
#include "game/core/tables/LeagueList.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// Listed in the order of the ReqType values, Level at 0 and League at 1; keep the two in step.
constexpr std::array<std::string_view, 2> kReqTypeNames{"Level", "League"};
constexpr const char* kReqTypeEnum = "RequirementType+ReqType";

// The league ID a value names, truncated toward zero; values that fit no ID give one that no table has.
int32_t LeagueId(float value) {
    // Written as a negated "less than" so that NaN, which fails every comparison, is caught too;
    // casting NaN or a number beyond the int32_t range is undefined. 2.9 passes and gives league
    // 2.
    if (!(std::fabs(value) < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

// Reads the profile at the moment of the call, so the answer changes with it. A Value of 3.5 is
// not met at level 3 but is at level 4.
bool RequirementType::Avaible() const {
    switch (Type) {
        case ReqType::Level:
            return Value <= static_cast<float>(StaticData::PlayerParams.Level);
        case ReqType::League:
            return Value <= static_cast<float>(StaticData::PlayerParams.League);
    }
    // Reached by a Type outside the enumeration, which the record reader lets through.
    return false;
}

std::string RequirementType::ToString() const {
    switch (Type) {
        case ReqType::Level:
            return engine::text::FormatNumber(Value, "F0") + " " + Localizator::s("level");
        case ReqType::League:
            return Localizator::s(LeagueList::GetLeague(LeagueId(Value)).Name);
    }
    return std::string();
}

std::string_view RequirementType::ReqTypeName(ReqType type) {
    return AssetJson::NameOf(type, kReqTypeNames);
}

std::optional<RequirementType::ReqType> RequirementType::ReqTypeFromName(std::string_view name) {
    return AssetJson::FromName<ReqType>(name, kReqTypeNames);
}

void from_json(const nlohmann::json& j, RequirementType& requirement) {
    requirement.Type = AssetJson::Member(j, "Type", RequirementType::ReqType::Level, RequirementType::ReqTypeFromName);
    // Only a missing key gives 0; a value of another JSON type throws.
    requirement.Value = j.value("Value", 0.0f);
}

namespace Korvalde {

engine::io::NrbfValue NrbfConvert<RequirementType>::To(const RequirementType& v) {
    using engine::io::NrbfValue;
    return NrbfValue::Record("RequirementType", {{"Type", NrbfValue::Enum(kReqTypeEnum, static_cast<int32_t>(v.Type))},
                                                 {"Value", NrbfValue::Float(v.Value)}});
}

RequirementType NrbfConvert<RequirementType>::From(const engine::io::NrbfValue& v) {
    const engine::io::NrbfRecord& r = v.AsRecord();
    RequirementType out;
    // Any other type is kept: such a requirement is never met and reads as no text.
    out.Type = static_cast<RequirementType::ReqType>(r.At("Type").AsEnum().value);
    out.Value = r.At("Value").AsFloat();
    return out;
}

}  // namespace Korvalde
