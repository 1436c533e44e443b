#pragma once

#include "engine/io/NrbfValue.h"
#include "game/core/common/Event.h"
#include "game/core/store/NrbfConvert.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The player's lifetime statistics, saved as a short text: one line per counted type.
class PlayerStatsCounter {
public:
    // The values are saved, so the gaps stay.
    enum class StatType : int32_t {
        MoneyGain = 0,
        PremiumMoneyGain = 1,
        ExpGain = 2,
        LevelGained = 3,
        EnemyKill = 4,
        Death = 6,
        CollectHealth = 12,
        CollectCoin = 13,
        CollectDiamond = 14,
        CollectFuel = 15,
        DeathMatchKill = 17,
        DeathMatchStart = 18,
        DeathMatchWon = 19,
        BulletShot = 20,
        BulletHit = 21,
        DoubleKill = 22,
        TripleKill = 23,
        SniperKill = 24,
        Revenge = 25,
        RamKill = 26,
        Rampage = 27,
    };
    // The kind of enemy that a damageable object counts as.
    enum class EnemyType : int32_t { Other = 0, Tower = 1, Jeep = 2, Tank = 3, Duelist = 4 };

    // Totals by type, in the order the entries were added. Stored types that are no member stay.
    using StatCounter = std::vector<std::pair<StatType, float>>;

    // Every member, in ascending value order.
    static const std::vector<StatType>& StatTypes();

    // Reads the saved totals and gives every member an entry; does nothing once done.
    static void Init();
    // 0 for a type not counted.
    static float GetStat(StatType type);
    // Adds to the total and raises OnStatChange with the new total.
    static void AddStat(StatType type, float count);
    // Counts a destroyed map object: an enemy is a kill, the player's own tank a death; no event is raised.
    // The battle's destroyed object and weapon type are only read here, so the counter names none of the battle's
    // types: the battle's call instantiates this. The sender plays no part, so any pointer (or none) will do.
    template <class DestroybleObject, class WeaponType>
    static void DestroyObject(const DestroybleObject* target, const void* /*sender*/, WeaponType /*weaponType*/) {
        if (!target) return;
        if (target->faction() == DestroybleObject::Faction::Enemy)
            Entry(_statCounter, StatType::EnemyKill) += 1.0f;
        else if (target->faction() == DestroybleObject::Faction::Friend &&
                 target->Type == DestroybleObject::ObjectType::CurrentPlayer)
            Entry(_statCounter, StatType::Death) += 1.0f;
    }
    // Writes the text entry into the store (the device gets it with the next store save); nothing before Init.
    static void Save();

    // One line per entry whose total is not 0, in order: the type's value, a TAB, the total (general format, at
    // most 7 significant digits) and a line feed.
    static std::string ToString(const StatCounter& map);
    // The reverse: lines of fewer than two cells are skipped, and so are lines whose cells are not numbers (logged);
    // a type named twice keeps its first place and its last total.
    static StatCounter FromString(std::string_view text);

    static inline Event<StatType, float> OnStatChange;

    static constexpr const char* SaveKey = "PlayerStatsCounter_StatCounter_str";
    // Where older stores keep the totals as a whole object; read when the text entry is missing, never written.
    static constexpr const char* LegacySaveKey = "PlayerStatsCounter_StatCounter";

    // Back to the state before Init.
    static void ResetForTests();

private:
    static float& Entry(StatCounter& map, StatType type);

    static inline StatCounter _statCounter;
    static inline bool _initialized = false;
};

// The whole-object form of older stores: a map from the enumeration to float.
namespace Korvalde {
template <>
struct NrbfConvert<PlayerStatsCounter::StatCounter> {
    static engine::io::NrbfValue To(const PlayerStatsCounter::StatCounter& v);
    static PlayerStatsCounter::StatCounter From(const engine::io::NrbfValue& v);
};
}  // namespace Korvalde
