#pragma once

#include "engine/data/Resources.h"
#include "game/core/common/Event.h"
#include "game/core/common/SFloat.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct Price;

// The player's countable resources: silver, crystals, experience, medal tokens and fuel, as floats masked in memory.
// Each amount has its own encrypted store entry "PlayerInfo_" + member name, written at every change (it reaches
// the device with the next save of the player state), and every change is announced.
class PlayerInfo {
public:
    // The member names are part of the save keys.
    enum class Param : int32_t {
        Money = 0,         // silver
        PremiumMoney = 1,  // crystals
        Experience = 2,    // experience within the current level
        DeathmatchToken = 3,
        Fuel = 4,
    };
    static constexpr int32_t ParamCount = 5;

    // Writes the defaults of a new player where the store has no entry, then reads every amount.
    static void Init();
    // For Money, PremiumMoney and Fuel (in that order): writes 250, 25 and 12 where the store has no entry.
    static void SetDefaults();

    // 0 for an amount that Init has not read.
    static float Get(Param key);
    // Writes the store entry, then the amount, then raises OnParamChanged.
    static void Set(Param key, float value);
    // Spending is adding a negative amount; the result never falls below 0.
    static void Add(Param key, float value);
    static void Add(const Price& price);
    // value <= the amount held.
    static bool Check(Param key, float value);
    static bool Check(const Price& price);

    static std::string_view ParamName(Param key);
    // The member of that name; none for any other text.
    static std::optional<Param> ParamFromName(std::string_view name);
    static std::string SaveKey(Param key) { return "PlayerInfo_" + std::string(ParamName(key)); }

    static inline Event<Param, float> OnParamChanged;
    using IconTable = std::map<Param, std::shared_ptr<const engine::Sprite>>;
    // The currency icons, rebuilt by Init from ParamIconSource.
    static inline IconTable ParamIcon;
    // Set at start-up by the owner of the currency icon table; none leaves every currency without an icon.
    static inline std::function<IconTable()> ParamIconSource;

    // Back to the state before Init: no amounts, no listeners, no icons.
    static void ResetForTests();

private:
    static inline std::map<Param, SFloat> _values;
};
