/*
 * Converts a player's profile between its fields and two stored forms, a JSON text and an NRBF
 * record. Both readers start from a default profile and lay the stored values over it, so a
 * missing field is not an error, and both raise a Level of 0 or less to 1 at the end. The JSON
 * reader also passes over values of the wrong type, while the record reader first insists on the
 * right class name.
 */
#include "game/core/player/PlayerParams.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

// Leaves the field as it is when the key is missing or the value is no string (a JSON null
// included), so the default set before the call survives.
void TakeString(const Json& j, const char* key, std::string& field) {
    const auto found = j.find(key);
    if (found != j.end() && found->is_string()) field = found->get<std::string>();
}

// The parser keeps integers without a minus sign as unsigned and negative ones as signed, so each
// kind needs its own range check. 2147483647 passes, 2147483648 does not, and 5.0 fails because it
// is a floating-point number.
bool IsInt32(const Json& v) {
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        const auto n = v.get<int64_t>();
        return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
    }
    return v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
}

void TakeInt(const Json& j, const char* key, int32_t& field) {
    const auto found = j.find(key);
    // The check has to come before get, which would narrow a larger number without an error.
    if (found != j.end() && IsInt32(*found)) field = found->get<int32_t>();
}

}  // namespace

PlayerParams::PlayerParams(std::string_view json) {
    // With exceptions switched off, malformed text gives a discarded value, which is no object
    // either, so the one test below covers both cases.
    const Json j = Json::parse(json, nullptr, false);
    if (!j.is_object()) throw std::invalid_argument("PlayerParams: the text is not a JSON object");
    TakeString(j, "Name", Name);
    TakeInt(j, "Level", Level);
    TakeString(j, "Region", Region);
    const auto cards = j.find("EquipedCards");
    if (cards != j.end() && cards->is_array() && cards->size() > 1) {
        std::vector<int32_t> list;
        for (const Json& card : *cards) {
            // The first unsuitable entry ends the loop and leaves the list shorter than the array,
            // which the size comparison then refuses as a whole: [3, "x", 5] gives 1 against 3,
            // and the default cards stay.
            if (!IsInt32(card)) break;
            list.push_back(card.get<int32_t>());
        }
        if (list.size() == cards->size()) EquipedCards = std::move(list);
    }
    TakeInt(j, "TankID", TankID);
    TakeInt(j, "League", League);
    TakeString(j, "Clan", Clan);
    TakeString(j, "ClanName", ClanName);
    if (Level <= 0) Level = 1;
}

std::string PlayerParams::ToString() const {
    // The ordered variant keeps the keys as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json j;
    j["Name"] = Name;
    j["Level"] = Level;
    j["Region"] = Region;
    j["EquipedCards"] = EquipedCards;
    j["TankID"] = TankID;
    j["League"] = League;
    j["Clan"] = Clan;
    j["ClanName"] = ClanName;
    // A name typed by the player may hold broken UTF-8; it must not make the profile unwritable.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace Korvalde {

using engine::io::NrbfValue;

NrbfValue NrbfConvert<PlayerParams>::To(const PlayerParams& v) {
    return NrbfValue::Record("PlayerParams", {{"Name", NrbfValue::String(v.Name)},
                                              {"Level", NrbfValue::Int32(v.Level)},
                                              {"Region", NrbfValue::String(v.Region)},
                                              {"EquipedCards", NrbfConvert<std::vector<int32_t>>::To(v.EquipedCards)},
                                              {"TankID", NrbfValue::Int32(v.TankID)},
                                              {"League", NrbfValue::Int32(v.League)},
                                              {"Clan", NrbfValue::String(v.Clan)},
                                              {"ClanName", NrbfValue::String(v.ClanName)}});
}

PlayerParams NrbfConvert<PlayerParams>::From(const NrbfValue& v) {
    const engine::io::NrbfRecord& r = v.AsRecord();
    // Missing fields fall back quietly, so without this test a record of another class could pass
    // for a default profile.
    if (r.className != "PlayerParams") throw engine::io::NrbfError("a " + r.className + " is not a PlayerParams");
    PlayerParams out;
    // A text field that the older build left unset is stored as null.
    auto text = [&](const char* name, std::string& field) {
        if (const NrbfValue* f = r.Find(name); f != nullptr && !f->IsNull()) field = f->AsString();
    };
    // Only a missing number keeps its default; there is no null case as there is for text.
    auto number = [&](const char* name, int32_t& field) {
        if (const NrbfValue* f = r.Find(name)) field = f->AsInt32();
    };
    text("Name", out.Name);
    number("Level", out.Level);
    text("Region", out.Region);
    if (const NrbfValue* f = r.Find("EquipedCards"); f != nullptr && !f->IsNull())
        out.EquipedCards = NrbfConvert<std::vector<int32_t>>::From(*f);
    number("TankID", out.TankID);
    number("League", out.League);
    text("Clan", out.Clan);
    text("ClanName", out.ClanName);
    if (out.Level <= 0) out.Level = 1;
    return out;
}

}  // namespace Korvalde
