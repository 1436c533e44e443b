/*
 * Keeps a tank's stats as one running sum per stat type, filled in the constructor from catalogue
 * rows, defaults and technology levels, and changed later by timed bonuses. Reads multiply the sum
 * by a coefficient when asked, so a new bonus or coefficient counts from the next read on. A timed
 * bonus is a shared record in a list, and its timer's callback takes the value out again.
 */
#include "game/battle/world/tank/TankParamsManager.h"

#include "engine/core/Log.h"
#include "game/core/common/Timer.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"

#include <algorithm>
#include <string>

TankParamsManager::TankParamsManager(int32_t tankID, const std::vector<int32_t>& technologies) {
    const TankParams& tank = TankParamsList::GetTank(tankID);
    for (const TankStat& stat : tank.Params)
        if (!currentBonus.emplace(stat.Type, stat.Value).second)
            // A data error of the catalogue: the first row of a stat wins.
            engine::Log::Error("TankParamsManager: tank " + std::to_string(tankID) + " lists " +
                               std::string(TankStat::StatTypeName(stat.Type)) + " twice; the first is used");
    // try_emplace leaves a stat the tank already lists untouched, so defaults fill just the gaps.
    // This has to precede the technologies: their += would create a missing stat at 0 and so shut
    // out its default.
    for (int32_t i = 0; i < TankStat::StatTypeCount; ++i) {
        const auto type = static_cast<TankStat::StatType>(i);
        currentBonus.try_emplace(type, defaultTankStats.at(type));
        additionCoefs[type] = 1.0f;
    }
    const auto& catalogue = TechnologiesList::Instance().Technologies;
    const size_t count = std::min(technologies.size(), catalogue.size());
    for (size_t i = 0; i < count; ++i) {
        const int32_t level = technologies[i];
        if (level <= 0) continue;
        const auto& classes = catalogue[i].TankClass;
        if (tank.Class < 0 || static_cast<size_t>(tank.Class) >= classes.size()) continue;
        const auto& levels = classes[static_cast<size_t>(tank.Class)].Levels;
        if (levels.empty()) continue;
        // Levels count from 1 and the list from 0, with the top entry as the cap: of four entries,
        // level 2 reads index 1 and level 9 reads index 3. Rows of lower levels are not added.
        const size_t index = std::min(static_cast<size_t>(level - 1), levels.size() - 1);
        for (const TankStat& stat : levels[index].TankStats)
            currentBonus[stat.Type] += stat.Value;
    }
}

TankParamsManager::~TankParamsManager() {
    // The timer callbacks hold a raw this, so the timers are stopped before the object goes.
    StopAllBonuses();
}

void TankParamsManager::SetAdditionCoef(TankStat::StatType type, float value) {
    additionCoefs[type] = value;
}

float TankParamsManager::Current(TankStat::StatType type) const {
    auto value = currentBonus.find(type);
    auto coef = additionCoefs.find(type);
    // A sum of 1.0 plus a bonus of 0.5, under a coefficient of 1.2, reads as 1.8.
    return (value == currentBonus.end() ? 0.0f : value->second) * (coef == additionCoefs.end() ? 1.0f : coef->second);
}

float TankParamsManager::GetValue(TankStat::StatType type) const {
    return Current(type);
}

float TankParamsManager::GetValue(TankPhysicalParam param) const {
    switch (param) {
        case TankPhysicalParam::Acceleration:
            return baseTankParams.at(param) * Current(TankStat::StatType::Mobility);
        case TankPhysicalParam::MaxSpeed:
            return baseTankParams.at(param) * Current(TankStat::StatType::Speed);
        case TankPhysicalParam::RotateSpeed:
            return baseTankParams.at(param) * Current(TankStat::StatType::Mobility);
    }
    return 0.0f;
}

void TankParamsManager::AddBonus(TankStat::StatType type, float value, float seconds) {
    currentBonus[type] += value;
    auto bonus = std::make_shared<BonusTimer>();
    bonus->BonusType = type;
    bonus->Value = value;
    bonusTimers.push_back(bonus);
    // The timer holds the record weakly: a stat set that is gone ends nothing.
    std::weak_ptr<BonusTimer> weak = bonus;
    bonus->Timer = Timer::StartTimer(seconds, [this, weak] {
        if (auto b = weak.lock()) RemoveBonus(b);
    });
}

// The list lookup makes a second removal of the same record do nothing, so its value is subtracted
// once, whether the timer or a caller comes first.
void TankParamsManager::RemoveBonus(const std::shared_ptr<BonusTimer>& bonus) {
    auto it = std::find(bonusTimers.begin(), bonusTimers.end(), bonus);
    if (it == bonusTimers.end()) return;
    currentBonus[bonus->BonusType] -= bonus->Value;
    Timer::Stop(bonus->Timer);
    bonusTimers.erase(it);
}

// Leaves the bonus values in the sums and the records in the list; RemoveBonus is what takes a
// value back.
void TankParamsManager::StopAllBonuses() {
    for (const auto& bonus : bonusTimers)
        Timer::Stop(bonus->Timer);
}
