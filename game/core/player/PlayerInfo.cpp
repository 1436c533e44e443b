/*
 * Keeps the player's amounts in a masked map that mirrors the encrypted store. Init must run
 * first: it fills missing store entries, loads the map and clears the listeners. After that, Add
 * works out the new amount and passes it to Set, which writes store, map and event in turn; Check
 * only compares.
 */
#include "game/core/player/PlayerInfo.h"

#include "engine/core/Log.h"
#include "game/core/player/Price.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/AssetJson.h"

#include <array>
#include <exception>

namespace {

// In the order of the Param values. The names go into the save keys, so changing one cuts off
// amounts already stored.
constexpr std::array<std::string_view, PlayerInfo::ParamCount> kParamNames{"Money", "PremiumMoney", "Experience",
                                                                           "DeathmatchToken", "Fuel"};

struct Default {
    PlayerInfo::Param param;
    float value;
};
// Written for a new player, in this order.
constexpr std::array<Default, 3> kDefaults{{
    {PlayerInfo::Param::Money, 250.0f},
    {PlayerInfo::Param::PremiumMoney, 25.0f},
    {PlayerInfo::Param::Fuel, 12.0f},
}};

float DefaultOf(PlayerInfo::Param param) {
    for (const Default& d : kDefaults)
        if (d.param == param) return d.value;
    // Experience and DeathmatchToken have no default and start at 0.
    return 0.0f;
}

}  // namespace

std::string_view PlayerInfo::ParamName(Param key) {
    return AssetJson::NameOf(key, kParamNames);
}

std::optional<PlayerInfo::Param> PlayerInfo::ParamFromName(std::string_view name) {
    return AssetJson::FromName<Param>(name, kParamNames);
}

void PlayerInfo::SetDefaults() {
    // Tests for presence, not value, so a player who has spent down to 0 is not topped up.
    for (const Default& d : kDefaults)
        if (!Korvalde::SavePrefs::HasKey(SaveKey(d.param), true))
            Korvalde::SavePrefs::SetFloat(SaveKey(d.param), d.value, true);
}

void PlayerInfo::Init() {
    SetDefaults();
    _values.clear();
    // Relies on Param running from 0 to ParamCount - 1 without gaps.
    for (int32_t i = 0; i < ParamCount; ++i) {
        const auto param = static_cast<Param>(i);
        float amount = 0.0f;
        try {
            amount = Korvalde::SavePrefs::GetFloat(SaveKey(param), 0.0f, true);
        } catch (const Korvalde::SavePrefs::TypeError& e) {
            // An entry of another kind stands where the amount should be: the new player's amount is used, and
            // the entry stays as it is until the amount changes.
            amount = DefaultOf(param);
            engine::Log::Info("PlayerInfo: " + SaveKey(param) + " cannot be read, " + SFloat(amount).ToString() +
                              " is used: " + e.what());
        }
        _values.emplace(param, SFloat(amount));
    }
    // Listeners added before Init are lost, so subscribe after it.
    OnParamChanged.RemoveAllListeners();
    ParamIcon = ParamIconSource ? ParamIconSource() : IconTable{};
}

float PlayerInfo::Get(Param key) {
    const auto found = _values.find(key);
    return found == _values.end() ? 0.0f : found->second.Value();
}

void PlayerInfo::Set(Param key, float value) {
    // The store goes first: if that write throws, map and listeners stay untouched.
    Korvalde::SavePrefs::SetFloat(SaveKey(key), value, true);
    _values[key].SetValue(value);
    OnParamChanged.Invoke(key, value);
}

void PlayerInfo::Add(Param key, float value) {
    // Holding 30 and adding -50 gives -20, which ends as 0, so call Check before spending.
    float amount = Get(key) + value;
    // Also catches a NaN from bad data, which would otherwise stay in the amount for good.
    if (!(amount > 0.0f)) amount = 0.0f;
    Set(key, amount);
}

void PlayerInfo::Add(const Price& price) {
    Add(price.Type, price.Value);
}

bool PlayerInfo::Check(Param key, float value) {
    return value <= Get(key);
}

bool PlayerInfo::Check(const Price& price) {
    return Check(price.Type, price.Value);
}

void PlayerInfo::ResetForTests() {
    _values.clear();
    OnParamChanged.RemoveAllListeners();
    ParamIcon.clear();
}
