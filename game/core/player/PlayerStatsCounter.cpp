/*
 * Keeps one running total per statistic in a list shared by the whole program and carries it to
 * and from the store. Init comes first: it fills the list from the text entry or, when that key is
 * missing, from the older whole-object entry, and adds the types still lacking. AddStat then
 * raises totals in memory and tells the listeners, and Save turns the list back into text. The
 * converters at the end serve the older form.
 */
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/common/NumberText.h"

#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"
#include "game/core/store/SavePrefs.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <stdexcept>

namespace {

constexpr const char* kStatTypeEnum = "PlayerStatsCounter+StatType";

// std::from_chars takes a minus sign but no plus, so a leading plus is cut off first.
std::optional<int32_t> ReadInt(std::string_view cell) {
    std::string_view s = NumberText::TrimBlanks(cell);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Parsing stops without an error at the first odd character, so the end position must be
    // compared too: "12x" would otherwise read as 12.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> ReadFloat(std::string_view cell) {
    // A copy, because the comma replacement below changes the text. "12,5" becomes "12.5";
    // "1,234.5" already has a point, keeps its comma and is refused, as parsing ends after the 1.
    std::string s(NumberText::TrimBlanks(cell));
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    // A store carried over from a device that writes decimal commas.
    if (s.find('.') == std::string::npos) std::replace(s.begin(), s.end(), ',', '.');
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

const std::vector<PlayerStatsCounter::StatType>& PlayerStatsCounter::StatTypes() {
    // Init walks this list to create the entries, so a new StatType needs a place here as well to
    // start with one.
    static const std::vector<StatType> types{
        StatType::MoneyGain,     StatType::PremiumMoneyGain, StatType::ExpGain,
        StatType::LevelGained,   StatType::EnemyKill,        StatType::Death,
        StatType::CollectHealth, StatType::CollectCoin,      StatType::CollectDiamond,
        StatType::CollectFuel,   StatType::DeathMatchKill,   StatType::DeathMatchStart,
        StatType::DeathMatchWon, StatType::BulletShot,       StatType::BulletHit,
        StatType::DoubleKill,    StatType::TripleKill,       StatType::SniperKill,
        StatType::Revenge,       StatType::RamKill,          StatType::Rampage,
    };
    return types;
}

// The reference points into the vector, and a later call that appends an entry can move the
// elements, so use it at once and do not keep it.
float& PlayerStatsCounter::Entry(StatCounter& map, StatType type) {
    auto found = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == type; });
    if (found != map.end()) return found->second;
    return map.emplace_back(type, 0.0f).second;
}

void PlayerStatsCounter::Init() {
    // A repeated call must not go on: it would replace the totals counted since and drop the
    // listeners.
    if (_initialized) return;
    StatCounter map;
    try {
        // The text entry wins whenever it exists, so an older object left in the store cannot
        // bring back outdated totals.
        if (Korvalde::SavePrefs::HasKey(SaveKey, false)) {
            map = FromString(Korvalde::SavePrefs::GetString(SaveKey, "", false));
        } else {
            map = Korvalde::SavePrefs::Get<StatCounter>(LegacySaveKey, {}, false);
        }
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("PlayerStatsCounter: the saved statistics cannot be read, they start at 0: ") +
                          e.what());
        map.clear();
    }
    // Entry adds a type at 0 only if it is missing, so totals just read keep their value and their
    // place.
    for (StatType type : StatTypes())
        Entry(map, type);
    _statCounter = std::move(map);
    // Listeners added before the first Init are lost here; subscribe after it.
    OnStatChange.RemoveAllListeners();
    _initialized = true;
}

float PlayerStatsCounter::GetStat(StatType type) {
    for (const auto& [t, total] : _statCounter)
        if (t == type) return total;
    return 0.0f;
}

void PlayerStatsCounter::AddStat(StatType type, float count) {
    // Init replaces the whole list, so amounts added before it do not last.
    float& total = Entry(_statCounter, type);
    total += count;
    OnStatChange.Invoke(type, total);
}

void PlayerStatsCounter::Save() {
    // Before Init the totals have not been read: writing them would wipe the saved ones.
    if (!_initialized) return;
    Korvalde::SavePrefs::SetString(SaveKey, ToString(_statCounter), false);
}

std::string PlayerStatsCounter::ToString(const StatCounter& map) {
    std::string text;
    for (const auto& [type, total] : map) {
        // Zero totals can be left out because Init creates the listed types again at 0. EnemyKill
        // at 12 becomes "4", a TAB, "12" and a line feed.
        if (total == 0.0f) continue;
        text += std::to_string(static_cast<int32_t>(type));
        text += '\t';
        text += engine::text::FormatNumber(total);
        text += '\n';
    }
    return text;
}

PlayerStatsCounter::StatCounter PlayerStatsCounter::FromString(std::string_view text) {
    StatCounter map;
    size_t skipped = 0;
    size_t begin = 0;
    // The last line may lack its line feed: end is then the text size, and begin moves one past
    // it, which ends the loop. After a final line feed one empty line is still visited; it has no
    // TAB and is passed over without being counted.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        // A third cell and whatever follows it are ignored, so a line of 4, 12 and 9 reads as type
        // 4 with total 12.
        const size_t nextTab = line.find('\t', tab + 1);
        const std::string_view first = line.substr(0, tab);
        const std::string_view second =
            line.substr(tab + 1, nextTab == std::string_view::npos ? std::string_view::npos : nextTab - tab - 1);
        const std::optional<int32_t> type = ReadInt(first);
        const std::optional<float> total = ReadFloat(second);
        if (!type || !total) {
            ++skipped;
            continue;
        }
        // Assigns and does not add, so a repeated type is not summed. Numbers outside StatType are
        // kept too.
        Entry(map, static_cast<StatType>(*type)) = *total;
    }
    if (skipped > 0)
        engine::Log::Info("PlayerStatsCounter: " + std::to_string(skipped) +
                          " line(s) of the saved statistics are not numbers and were skipped");
    return map;
}

void PlayerStatsCounter::ResetForTests() {
    _statCounter.clear();
    OnStatChange.RemoveAllListeners();
    _initialized = false;
}

namespace Korvalde {

using engine::io::NrbfValue;

NrbfValue NrbfConvert<PlayerStatsCounter::StatCounter>::To(const PlayerStatsCounter::StatCounter& v) {
    std::vector<engine::io::NrbfEntry> entries;
    // Zero totals are written as well, unlike in the text form.
    for (const auto& [type, total] : v)
        entries.emplace_back(NrbfValue::Enum(kStatTypeEnum, static_cast<int32_t>(type)), NrbfValue::Float(total));
    return NrbfValue::Map(std::move(entries));
}

PlayerStatsCounter::StatCounter NrbfConvert<PlayerStatsCounter::StatCounter>::From(const NrbfValue& v) {
    PlayerStatsCounter::StatCounter out;
    for (const auto& [key, value] : v.AsMap().entries) {
        // The key may be stored as an enumeration value or as a bare integer; the enumeration's
        // name is not compared.
        const int32_t type = key.GetKind() == NrbfValue::Kind::Enum ? key.AsEnum().value : key.AsInt32();
        // Duplicates are not merged here; later lookups stop at the first entry of a type.
        out.emplace_back(static_cast<PlayerStatsCounter::StatType>(type), value.AsFloat());
    }
    return out;
}

}  // namespace Korvalde
