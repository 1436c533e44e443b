#pragma once

#include "game/core/tables/TankStat.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Timer;

// A tank's stat set: the catalogue's stats (or defaults), plus the reached technology levels and timed bonuses, each
// scaled by an addition coefficient; and the three physical parameters of the driving model derived from it.
class TankParamsManager {
public:
    enum class TankPhysicalParam : int32_t { Acceleration = 0, MaxSpeed = 1, RotateSpeed = 2 };

    struct BonusTimer {
        std::shared_ptr<::Timer> Timer;
        TankStat::StatType BonusType = TankStat::StatType::Damage;
        float Value = 0.0f;
    };

    static inline const std::map<TankPhysicalParam, float> baseTankParams{
        {TankPhysicalParam::Acceleration, 80.0f},
        {TankPhysicalParam::MaxSpeed, 12.0f},
        {TankPhysicalParam::RotateSpeed, 0.6981317f},
    };
    static inline const std::map<TankStat::StatType, float> defaultTankStats{
        {TankStat::StatType::Damage, 1.0f},   {TankStat::StatType::ShootSpeed, 1.0f},
        {TankStat::StatType::Health, 100.0f}, {TankStat::StatType::Speed, 1.0f},
        {TankStat::StatType::Mobility, 1.0f}, {TankStat::StatType::Defence, 0.0f},
    };

    // `technologies[i]` is the level reached in technology i of the catalogue, 0 for none.
    TankParamsManager(int32_t tankID, const std::vector<int32_t>& technologies);
    ~TankParamsManager();
    TankParamsManager(const TankParamsManager&) = delete;
    TankParamsManager& operator=(const TankParamsManager&) = delete;

    void SetAdditionCoef(TankStat::StatType type, float value);
    float GetValue(TankStat::StatType type) const;
    // The same product; the weapons use it as a factor.
    float GetBonus(TankStat::StatType type) const { return GetValue(type); }
    float GetValue(TankPhysicalParam param) const;

    // A bonus that lasts `seconds` of game time.
    void AddBonus(TankStat::StatType type, float value, float seconds);
    void RemoveBonus(const std::shared_ptr<BonusTimer>& bonus);
    // Stops the timer of every running bonus.
    void StopAllBonuses();

private:
    float Current(TankStat::StatType type) const;

    std::map<TankStat::StatType, float> currentBonus;
    std::map<TankStat::StatType, float> additionCoefs;
    std::vector<std::shared_ptr<BonusTimer>> bonusTimers;
};
