/*
 * Measures achievements against player statistics and tank upgrades. Init builds the full list
 * from the asset; AchivmentsLoaded then drops what the service reports as completed and picks, for
 * each kind, the open one with the lowest value. After that, statistic changes arrive through a
 * listener and upgrade changes through UpgradesChanged, and both end in RefreshAchivment. The
 * entries in _currentAchivments are copies of those in _allAchivments, so a completed one has to
 * leave both.
 */
#include "game/shared/AchivmentsManager.h"

#include "engine/data/Prefs.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/tables/AssetJson.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using Type = AchivmentsManager::AchivmentType;
using Stat = PlayerStatsCounter::StatType;

// The array holds no enum values, so a name's position is its only tie to AchivmentType; a new
// kind needs its name in the same place.
constexpr std::array<std::string_view, AchivmentsManager::Achivment::KindCount> kTypeNames{
    "FirstBlood", "Immortal",    "KillTanks",         "FightStart",        "FightWin",
    "BuyTank",    "TankUpgrade", "OneTopTankUpgrade", "AllTopTankUpgrade", "AllTankUpgrade"};

// A technology's top level.
constexpr int32_t kTopLevel = 5;

std::string CompletedKey(const std::string& id) {
    return AchivmentsManager::CompletedKeyPrefix + id;
}

// Over every tank's technology levels: the slots that pass `slot`.
template <class F>
float CountSlots(F slot) {
    // With tanks at levels {5, 0, 5} and {5, 5}, AtTop counts 4 slots here, while CountTanks
    // counts 1 tank.
    float count = 0.0f;
    for (const auto& levels : StaticData::Technologies)
        count += static_cast<float>(std::count_if(levels.begin(), levels.end(), slot));
    return count;
}

// Over every tank: the tanks whose every slot passes `slot`.
template <class F>
float CountTanks(F slot) {
    float count = 0.0f;
    // all_of is true for an empty range, so a tank without slots has to be left out explicitly.
    for (const auto& levels : StaticData::Technologies)
        if (!levels.empty() && std::all_of(levels.begin(), levels.end(), slot)) count += 1.0f;
    return count;
}

bool AboveZero(int32_t level) {
    return level > 0;
}
bool AtTop(int32_t level) {
    return level >= kTopLevel;
}

}  // namespace

void from_json(const nlohmann::json& j, AchivmentsManager::AchivmentCreateInfo& info) {
    info.ID = j.value("ID", std::string());
    info.Type = AssetJson::Member(j, "Type", Type::FirstBlood,
                                  [](std::string_view name) { return AssetJson::FromName<Type>(name, kTypeNames); });
    info.Value = j.value("Value", 0.0f);
}

void from_json(const nlohmann::json& j, AchivmentsList& list) {
    list.AchivmentsInfo = j.value("AchivmentsInfo", std::vector<AchivmentsManager::AchivmentCreateInfo>{});
}

// The returned function reads the current data at each call, so progress needs no stored counter.
// FirstBlood and Immortal have no measure and get an empty function, which makes Init treat them
// as not incremental.
std::function<float()> AchivmentsManager::MeasureOf(AchivmentType type) {
    switch (type) {
        case Type::KillTanks:
            return [] { return PlayerStatsCounter::GetStat(Stat::DeathMatchKill); };
        case Type::FightStart:
            return [] { return PlayerStatsCounter::GetStat(Stat::DeathMatchStart); };
        case Type::FightWin:
            return [] { return PlayerStatsCounter::GetStat(Stat::DeathMatchWon); };
        case Type::BuyTank:
            // One tank is not counted: three in BoughtTanks measure as 2.
            return [] { return static_cast<float>(StaticData::BoughtTanks.size()) - 1.0f; };
        case Type::TankUpgrade:
            return [] { return CountSlots(AboveZero); };
        case Type::OneTopTankUpgrade:
            // Counts slots at the top level, not tanks.
            return [] { return CountSlots(AtTop); };
        case Type::AllTopTankUpgrade:
            return [] { return CountTanks(AtTop); };
        case Type::AllTankUpgrade:
            return [] { return CountTanks(AboveZero); };
        default:
            return {};
    }
}

float AchivmentsManager::Achivment::Progress() const {
    if (!GetValue) return 0.0f;
    // With a Value of 10, a measure of 5 gives half of CompleteProgress; the result is not capped,
    // so 12 goes past it.
    return GetValue() / Value * CompleteProgress;
}

void AchivmentsManager::Achivment::TryComplete(bool eventHappened) {
    // Completion is final: a measure that falls again does not reopen the achievement.
    if (Completed) return;
    // An incremental achievement ignores eventHappened and goes by its measure; the others have
    // nothing but the event.
    if (Incremental)
        Completed = Progress() >= CompleteProgress;
    else
        Completed = eventHappened;
    // The report to the platform's service goes here once one is connected; its answer comes through Complete.
}

void AchivmentsManager::Achivment::Check() {
    if (!Incremental || Completed) TryComplete(false);
}

void AchivmentsManager::Achivment::Complete(bool succes) {
    // DropFromAll can erase this very object, so no member may be used after it.
    if (succes)
        DropFromAll(ID);
    else
        // Not confirmed: the next set-up starts it as completed, and the load examines it again.
        engine::Prefs::Get().SetInt(CompletedKey(ID), 1);
}

void AchivmentsManager::Init() {
    // Without authorisation nothing is marked as done, so a later call can still set up; after a
    // success, further calls change nothing.
    if (_initialized || !GameCenterManager::Autorized()) return;
    // A table that cannot be loaded counts as an empty one, and the set-up still ends as
    // initialised.
    const AchivmentsList table = AssetJson::Load<AchivmentsList>("AchivmentsList").value_or(AchivmentsList{});
    _allAchivments.clear();
    for (const AchivmentCreateInfo& row : table.AchivmentsInfo) {
        Achivment achivment;
        achivment.ID = row.ID;
        achivment.Type = row.Type;
        achivment.Value = row.Value;
        // Only the key's presence matters; its value is not read.
        achivment.Completed = engine::Prefs::Get().HasKey(CompletedKey(row.ID));
        achivment.GetValue = MeasureOf(row.Type);
        achivment.Incremental = static_cast<bool>(achivment.GetValue);
        _allAchivments.push_back(std::move(achivment));
    }
    _initialized = true;
}

void AchivmentsManager::AchivmentsLoaded(const std::vector<ServiceAchivment>& achivments) {
    // Dropped before the choice below, so an achievement the service already has as completed
    // cannot become the current one.
    for (const ServiceAchivment& reported : achivments)
        if (reported.completed) DropFromAll(reported.id);
    for (Achivment& achivment : _allAchivments)
        achivment.Check();
    // Rebuilt from nothing, so a repeated load leaves no old copies behind.
    _currentAchivments.clear();
    for (int32_t kind = 0; kind < Achivment::KindCount; ++kind)
        if (const Achivment* open = LowestOpen(static_cast<Type>(kind))) _currentAchivments.emplace(open->Type, *open);
    // The load may run more than once, but the listener must be added only once. It is kept in
    // _statListener so that ResetForTests can remove the same one.
    if (!_loaded) {
        _statListener = decltype(PlayerStatsCounter::OnStatChange)::Listener(&AchivmentsManager::StatsChanged);
        PlayerStatsCounter::OnStatChange.AddListener(_statListener);
    }
    _loaded = true;
}

// The passed value is unused because the measure reads the statistic again.
void AchivmentsManager::StatsChanged(PlayerStatsCounter::StatType type, float /*value*/) {
    switch (type) {
        case Stat::DeathMatchKill:
            RefreshAchivment(Type::KillTanks);
            break;
        case Stat::DeathMatchStart:
            RefreshAchivment(Type::FightStart);
            break;
        case Stat::DeathMatchWon:
            RefreshAchivment(Type::FightWin);
            break;
        default:
            break;
    }
}

void AchivmentsManager::UpgradesChanged() {
    // One changed level can move the slot counts and the tank counts alike, so all four kinds are
    // examined.
    for (Type type : {Type::TankUpgrade, Type::AllTopTankUpgrade, Type::AllTankUpgrade, Type::OneTopTankUpgrade})
        RefreshAchivment(type);
}

void AchivmentsManager::RefreshAchivment(AchivmentType type) {
    // Changes before the load are not lost: the measures read stored totals, so the next refresh
    // sees them.
    if (!_loaded) return;
    auto current = _currentAchivments.find(type);
    if (current == _currentAchivments.end()) return;
    current->second.TryComplete();
    if (!current->second.Completed) return;
    // Copied first, since the erase destroys the entry that holds the ID.
    const std::string id = current->second.ID;
    _currentAchivments.erase(current);
    DropFromAll(id);
    // The next one is put in place but not examined yet: with targets 10 and 20 and a measure of
    // 25, this refresh closes the 10 and the following one closes the 20.
    if (const Achivment* next = LowestOpen(type)) _currentAchivments.emplace(type, *next);
}

// The pointer leads into _currentAchivments and must not be kept past a refresh or another load,
// which can erase the entry.
const AchivmentsManager::Achivment* AchivmentsManager::Current(AchivmentType type) {
    const auto found = _currentAchivments.find(type);
    return found == _currentAchivments.end() ? nullptr : &found->second;
}

void AchivmentsManager::DropFromAll(const std::string& id) {
    const auto found =
        std::find_if(_allAchivments.begin(), _allAchivments.end(), [&](const Achivment& a) { return a.ID == id; });
    // An ID that is not in the list is simply ignored, so dropping twice does no harm when IDs are
    // unique.
    if (found != _allAchivments.end()) _allAchivments.erase(found);
}

const AchivmentsManager::Achivment* AchivmentsManager::LowestOpen(AchivmentType type) {
    const Achivment* lowest = nullptr;
    // The strict comparison keeps the earlier table row when two share a value. The pointer leads
    // into _allAchivments, so callers copy the entry before the list changes.
    for (const Achivment& a : _allAchivments)
        if (a.Type == type && !a.Completed && (!lowest || a.Value < lowest->Value)) lowest = &a;
    return lowest;
}

void AchivmentsManager::ResetForTests() {
    // The listener exists only after a load. The completion marks in Prefs are not cleared here.
    if (_loaded) PlayerStatsCounter::OnStatChange.RemoveListener(_statListener);
    _initialized = false;
    _loaded = false;
    _allAchivments.clear();
    _currentAchivments.clear();
}
