/*
 * Loads the tank records, stat display entries and class table on the first call of Instant, lets
 * a newer cached copy replace the tank records, and answers lookups by ID, strength and stat type.
 * Load also starts a routine that hands a text to Parser, where ApplyRows edits the existing tanks
 * row by row, a data row acting on the tank that a "name" row selected before it. The catalogue,
 * the stat dictionary and the set of reported IDs are static state, and ResetForTests drops them
 * together. Found tanks are returned as references or pointers into the catalogue, so they must
 * not be kept across a reset.
 */
#include "game/core/tables/TankParamsList.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Prefs.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/AssetJson.h"
#include "game/core/tables/DataTableText.h"
#include "game/core/tables/DataTableUpdate.h"
#include "game/core/tables/TechnologiesList.h"

#include <cmath>
#include <exception>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

// A key absent from the asset gives an empty list, or "0" for the version, instead of failing. A
// key that is present with the wrong JSON type still throws.
void from_json(const nlohmann::json& j, TankParamsList& list) {
    list.TankParams = j.value("TankParams", std::vector<TankParams>{});
    list.TankStats = j.value("TankStats", std::vector<TankStatWithIcon>{});
    list.TankClasses = j.value("TankClasses", std::vector<TankClass>{});
    list.Version = j.value("Version", std::string("0"));
}

namespace {

using Row = DataTableText::Row;

// IDs that GetTank has already warned about. The set lives in a function so that it is created on
// first use.
std::set<int32_t>& ReportedIds() {
    static std::set<int32_t> ids;
    return ids;
}

// The per-tank tables of the player state are indexed by ID, so IDs must be the positions.
bool IdsArePositions(const std::vector<TankParams>& tanks) {
    // An empty list passes, so a caller that needs at least one tank has to test for that itself.
    // IDs 0, 2, 1 fail at index 1.
    for (size_t i = 0; i < tanks.size(); ++i)
        if (tanks[i].ID != static_cast<int32_t>(i)) return false;
    return true;
}

// Turns the "no tank selected yet" state into an exception, which ends the whole row pass instead
// of dereferencing null.
TankParams& Current(TankParams* tank) {
    if (tank == nullptr) throw std::runtime_error("a row acts on a tank before any tank was named");
    return *tank;
}

// Overwrites the first entry of that type. A tank without such an entry stays as it is; the base
// armour row in ApplyRows differs in that it appends one.
void SetStat(TankParams& tank, TankStat::StatType type, float value) {
    for (TankStat& stat : tank.Params) {
        if (stat.Type == type) {
            stat.Value = value;
            return;
        }
    }
}

// The currency letter of an upgrade price cell, Latin or Cyrillic, and the length of its UTF-8 form.
std::optional<std::pair<PlayerInfo::Param, size_t>> PriceLetter(std::string_view cell) {
    // The length is in bytes because the caller cuts the cell with substr: the Latin letters take
    // one byte in UTF-8 and the Cyrillic ones two. Cutting one byte off a Cyrillic letter would
    // leave half a character in front of the number.
    if (cell.starts_with("m")) return std::make_pair(PlayerInfo::Param::Money, size_t{1});
    if (cell.starts_with("\u043c")) return std::make_pair(PlayerInfo::Param::Money, size_t{2});  // м
    if (cell.starts_with("c")) return std::make_pair(PlayerInfo::Param::PremiumMoney, size_t{1});
    if (cell.starts_with("\u043a")) return std::make_pair(PlayerInfo::Param::PremiumMoney, size_t{2});  // к
    return std::nullopt;
}

// Reads cells from index 1, after the key, up to the first one that EndsList accepts. A cell
// "m150" becomes 150 of Money and "c20" becomes 20 of PremiumMoney. A cell that starts with none
// of the four letters adds no entry.
std::vector<Price> PriceList(const Row& row) {
    std::vector<Price> prices;
    for (size_t n = 1; n < row.size() && !DataTableText::EndsList(row[n]); ++n) {
        const auto letter = PriceLetter(row[n]);
        if (!letter) continue;
        prices.push_back(Price{letter->first, DataTableText::Number(std::string_view(row[n]).substr(letter->second))});
    }
    return prices;
}

// Uses the same start and end as PriceList, but here each cell before the end must be a number and
// gives one entry.
std::vector<float> TimeList(const Row& row) {
    std::vector<float> times;
    for (size_t n = 1; n < row.size() && !DataTableText::EndsList(row[n]); ++n)
        times.push_back(DataTableText::Number(row[n]));
    return times;
}

using RowAction = std::function<void(const Row&, TankParams&)>;

// Builds the action for a row whose cell 1 is the plain value of one stat. The type is captured by
// value because the action is called long after this function has returned.
RowAction StatRow(TankStat::StatType type) {
    return [type](const Row& row, TankParams& tank) {
        SetStat(tank, type, DataTableText::Number(DataTableText::Cell(row, 1)));
    };
}

}  // namespace

// The other static methods reach the catalogue through here, except DestroyLoadObject and
// ResetForTests, which must not trigger a load.
TankParamsList& TankParamsList::Instant() {
    if (!_instant) Load();
    return *_instant;
}

void TankParamsList::Load() {
    // The instance is set before anything else in Load, because the routine started below runs
    // Parser, which calls Instant; with a null instance that call would enter Load again. An asset
    // that yields nothing gives an empty catalogue, so Instant can still return a reference.
    _instant =
        std::make_unique<TankParamsList>(AssetJson::Load<TankParamsList>("TankParamsList").value_or(TankParamsList{}));
    TankParamsList& list = *_instant;
    // Wrong IDs in the asset are only logged and its records stay in use, while a cached copy with
    // the same problem is rejected below.
    if (!IdsArePositions(list.TankParams))
        engine::Log::Error("TankParamsList: the tank IDs of the asset are not 0, 1, 2, ... in catalogue order");

    engine::Prefs& prefs = engine::Prefs::Get();
    if (prefs.HasKey(VersionPrefsKey)) {
        try {
            const std::string cachedVersion = prefs.GetString(VersionPrefsKey);
            // The cached copy counts only when its version is strictly higher. With equal versions
            // the asset's records stay.
            if (DataTableText::VersionNumber(list.Version) < DataTableText::VersionNumber(cachedVersion)) {
                const std::string name = Korvalde::SavePrefs::SHA1(RecordsPrefsName);
                if (prefs.HasKey(name)) {
                    // Undoes the storage form from the outside in: hex text to bytes, decryption,
                    // then the typed records. The entry itself is filed under the SHA1 of its
                    // name. The result goes into a local first, so a throw in any of these steps
                    // leaves the asset's records and version in place.
                    auto tanks = Korvalde::SavePrefs::DeserializeFromBytes<std::vector<::TankParams>>(
                        Korvalde::SavePrefs::DecryptByRijndael(
                            Korvalde::SavePrefs::ConvertFromHex(prefs.GetString(name))));
                    // The empty test is needed because IdsArePositions accepts an empty list,
                    // which would otherwise wipe the catalogue.
                    if (tanks.empty() || !IdsArePositions(tanks))
                        throw std::runtime_error("its tank IDs are not 0, 1, 2, ... in catalogue order");
                    list.TankParams = std::move(tanks);
                }
                list.Version = cachedVersion;
            }
        } catch (const std::exception& e) {
            engine::Log::Info(
                std::string("TankParamsList: the cached tank table cannot be read, the asset's is used: ") + e.what());
        }
    }

    // Comes after the cached copy was taken, so Parser works on the records and version that are
    // really in use. A failure here costs only the update: the catalogue is already complete.
    try {
        engine::Node* host = engine::Node::Create("loadObject");
        engine::KeepAcrossLoads(host);
        // The component is stored before its routine starts, since the routine ends in
        // DestroyLoadObject, which finds the host through this member.
        list.loadObject = host->AddComponent<EmptyBehaviour>();
        list.loadObject->StartRoutine(LoadFromGD());
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("TankParamsList: the table download cannot start: ") + e.what());
    }
}

// Searches by ID instead of indexing, so it also finds the right tank when the asset's IDs are not
// its positions.
const TankParams& TankParamsList::GetTank(int32_t id) {
    const auto& tanks = Instant().TankParams;
    for (const ::TankParams& tank : tanks)
        if (tank.ID == id) return tank;
    // The second member of insert's result is true only when the ID was new, which limits the
    // warning to one per ID until ResetForTests.
    if (ReportedIds().insert(id).second)
        engine::Log::Warning("TankParamsList: no tank has the ID " + std::to_string(id) + ", the first tank is used");
    if (tanks.empty()) {
        // Static, so that the returned reference stays valid after the call when the catalogue is
        // empty.
        static const ::TankParams none;
        return none;
    }
    return tanks.front();
}

float TankParamsList::GetMaxTankStrenght(int32_t id) {
    const ::TankParams& tank = GetTank(id);
    float strenght = tank.Strenght;
    const auto& technologies = TechnologiesList::Instance().Technologies;
    // The class is used as an index into the first technology's table, so both ends are checked; a
    // tank outside it keeps its plain Strenght. For example, a Strenght of 40 and 6 levels for the
    // class give 40 + 5 * 6 = 70.
    if (!technologies.empty() && tank.Class >= 0 &&
        static_cast<size_t>(tank.Class) < technologies.front().TankClass.size()) {
        strenght +=
            5.0f * static_cast<float>(technologies.front().TankClass[static_cast<size_t>(tank.Class)].Levels.size());
    }
    return strenght;
}

// Both bounds are inclusive, and min above max gives an empty list. The pointers refer to the
// catalogue's own records.
std::vector<const TankParams*> TankParamsList::GetTanksByStrenght(float min, float max) {
    std::vector<const ::TankParams*> found;
    for (const ::TankParams& tank : Instant().TankParams)
        if (min <= tank.Strenght && tank.Strenght <= max) found.push_back(&tank);
    return found;
}

const TankParams& TankParamsList::GetTankByStrenght(float strenght) {
    const ::TankParams* best = &GetTank(0);
    // The strict comparison with the best so far is what keeps the earlier tank on a tie. With
    // strengths 10, 20 and 30 and a limit of 25, the search starts at 10, moves to 20 and passes
    // over 30.
    for (const ::TankParams& tank : Instant().TankParams)
        if (tank.Strenght <= strenght && tank.Strenght > best->Strenght) best = &tank;
    return *best;
}

const TankStatWithIcon& TankParamsList::GetTankStat(TankStat::StatType type) {
    // Built once from copies of the asset's entries, so later changes to TankStats do not show
    // here. The flag, not the map's size, records that this was done.
    if (!tankStatsBuilt) {
        // The first entry of a type counts.
        for (const TankStatWithIcon& stat : Instant().TankStats)
            tankStatsDictionary.emplace(stat.Type, stat);
        tankStatsBuilt = true;
    }
    auto found = tankStatsDictionary.find(type);
    if (found == tankStatsDictionary.end()) {
        engine::Log::Warning("TankParamsList: the asset has no display entry for the stat " +
                             std::string(TankStat::StatTypeName(type)) + ", a scale of 1 is used");
        // The fallback has no icon and is stored in the map, so the warning appears once per stat
        // type and later calls find the entry. Inserting into a std::map leaves references handed
        // out earlier valid.
        TankStatWithIcon fallback;
        fallback.Type = type;
        fallback.Value = 1.0f;
        found = tankStatsDictionary.emplace(type, fallback).first;
    }
    return found->second;
}

// A coroutine because of co_return. It has no suspension point between the parse and its end.
engine::Routine TankParamsList::LoadFromGD() {
    Parser("");
    co_return;
}

void TankParamsList::LoadFromGDSimple() {
    Parser("");
}

void TankParamsList::Parser(const std::string& handlerText) {
    TankParamsList& list = Instant();
    // The updater gets the records and version by reference along with both preference names,
    // while the callback supplies the catalogue's own row rules. The class count is passed in
    // because ApplyRows is static and sees only the tanks.
    ApplyDataTableUpdate(handlerText, list.TankParams, list.Version, RecordsPrefsName, VersionPrefsKey,
                         [&list](const std::vector<Row>& rows, std::vector<::TankParams>& tanks) {
                             ApplyRows(rows, tanks, list.TankClasses.size());
                         });
    DestroyLoadObject();
}

// Rows change tanks that already exist and never add or remove one. That is what keeps the pointer
// to the current tank valid through the loop, so an action that resized the list would break it.
void TankParamsList::ApplyRows(const std::vector<Row>& rows, std::vector<::TankParams>& tanks, size_t classCount) {
    using Type = TankStat::StatType;
    // Maps the text of a row's key to what the row does. The keys have to match the table's
    // spelling exactly, including the comma and unit in some of them.
    const std::vector<std::pair<std::string, RowAction>> actions{
        {"class",
         [classCount](const Row& row, ::TankParams& tank) {
             // The fraction is dropped before the check, so 2.7 counts as 2. With three classes 0,
             // 1 and 2 pass and 3 throws. The test is written as a negation so that a NaN is
             // rejected too, and it precedes the cast to an integer.
             const float value = std::trunc(DataTableText::Number(DataTableText::Cell(row, 1)));
             // A class outside the class table would index past every per-class table.
             if (!(value >= 0.0f) || (classCount > 0 && value >= static_cast<float>(classCount)))
                 throw std::runtime_error("a tank class outside the class table");
             tank.Class = static_cast<int32_t>(value);
         }},
        {"price",
         [](const Row& row, ::TankParams& tank) {
             // An unknown currency word keeps the tank's present currency, while the amount in
             // cell 2 is replaced in either case.
             const std::string& currency = DataTableText::Cell(row, 1);
             if (currency == "money") tank.Price.Type = PlayerInfo::Param::Money;
             if (currency == "crystal") tank.Price.Type = PlayerInfo::Param::PremiumMoney;
             tank.Price.Value = DataTableText::Number(DataTableText::Cell(row, 2));
         }},
        {"requirements",
         [](const Row& row, ::TankParams& tank) {
             // Follows the price row's pattern: an unknown kind keeps the present type and the
             // value is still read from cell 2.
             const std::string& kind = DataTableText::Cell(row, 1);
             if (kind == "level") tank.Requirements.Type = RequirementType::ReqType::Level;
             if (kind == "league") tank.Requirements.Type = RequirementType::ReqType::League;
             tank.Requirements.Value = DataTableText::Number(DataTableText::Cell(row, 2));
         }},
        {"\u0443\u0440\u043e\u043d, \u043c\u043d\u043e\u0436", StatRow(Type::Damage)},  // урон, множ
        {"\u043f\u0435\u0440\u0435\u0437\u0430\u0440\u044f\u0434\u043a\u0430, \u043c\u043d\u043e\u0436",
         StatRow(Type::ShootSpeed)},  // перезарядка, множ
        {"\u043f\u0440\u043e\u0447\u043d\u043e\u0441\u0442\u044c, \u0435\u0434",
         StatRow(Type::Health)},                                                     // прочность, ед
        {"\u0441\u043a\u043e\u0440\u043e\u0441\u0442\u044c", StatRow(Type::Speed)},  // скорость
        {"\u043c\u043e\u0431\u0438\u043b\u044c\u043d\u043e\u0441\u0442\u044c", StatRow(Type::Mobility)},  // мобильность
        {"strenght", [](const Row& row,
                        ::TankParams& tank) { tank.Strenght = DataTableText::Number(DataTableText::Cell(row, 1)); }},
        {"experience",
         [](const Row& row, ::TankParams& tank) {
             tank.Experience = DataTableText::Number(DataTableText::Cell(row, 1));
         }},
        {"coins",
         [](const Row& row, ::TankParams& tank) { tank.Coins = DataTableText::Number(DataTableText::Cell(row, 1)); }},
        {"\u0431\u0430\u0437\u043e\u0432\u0430\u044f \u0431\u0440\u043e\u043d\u044f, \u0435\u0434",  // базовая
                                                                                                     // броня,
                                                                                                     // ед
         [](const Row& row, ::TankParams& tank) {
             // The table gives whole percent and the stat holds a fraction: 25 is stored as 0.25.
             const float value = DataTableText::Number(DataTableText::Cell(row, 1)) / 100.0f;
             for (TankStat& stat : tank.Params) {
                 if (stat.Type == Type::Defence) {
                     stat.Value = value;
                     return;
                 }
             }
             tank.Params.push_back(TankStat{Type::Defence, value});
         }},
        {"\u0446\u0435\u043d\u0430 \u0443\u043b\u0443\u0447\u0448\u0435\u043d\u0438\u0439",  // цена улучшений
         [](const Row& row, ::TankParams& tank) { tank.UpgradePrices = PriceList(row); }},
        {"\u0434\u043e\u0441\u0442\u0430\u0432\u043a\u0430 "
         "\u0443\u043b\u0443\u0447\u0448\u0435\u043d\u0438\u0439",  // доставка улучшений
         [](const Row& row, ::TankParams& tank) { tank.UpgradeTimes = TimeList(row); }},
        {"unique price multiplier",
         [](const Row& row, ::TankParams& tank) {
             tank.UniquePriceMultiplier = DataTableText::Number(DataTableText::Cell(row, 1));
         }},
    };

    ::TankParams* current = nullptr;
    for (const Row& row : rows) {
        const std::string key = DataTableText::Key(row);
        if (key.empty()) continue;
        // A "name" row only moves the pointer to the first tank with that name; the rows after it
        // do the writing.
        if (key == "name") {
            const std::string& name = DataTableText::Cell(row, 1);
            for (::TankParams& tank : tanks) {
                if (tank.Name == name) {
                    current = &tank;
                    break;
                }
            }
            continue;
        }
        for (const auto& [actionKey, action] : actions) {
            if (actionKey == key) {
                // Current is called only once a key has matched, so rows with unknown keys may
                // stand before the first "name" row without causing an error.
                action(row, Current(current));
                break;
            }
        }
    }
}

void TankParamsList::DestroyLoadObject() {
    // Looks at the instance directly, because going through Instant would load a catalogue just to
    // tear down its host.
    if (_instant && _instant->loadObject) engine::Destroy(_instant->loadObject->GetNode());
}

void TankParamsList::ResetForTests() {
    _instant.reset();
    // The dictionary and its flag have to go with the catalogue; otherwise GetTankStat would keep
    // answering from the previous one.
    tankStatsDictionary.clear();
    tankStatsBuilt = false;
    ReportedIds().clear();
}
