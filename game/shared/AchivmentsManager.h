#pragma once

#include "game/core/player/PlayerStatsCounter.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The player's achievements, one current per kind (the open one with the lowest target). They mirror the
// platform's achievement service: Init needs a signed-in player, AchivmentsLoaded takes the service's list, and the
// service answers completion reports through Achivment::Complete. Until something connects a service the manager
// never loads, and every examination returns at once.
class AchivmentsManager {
public:
    class Achivment {
    public:
        enum class AchivmentType : int32_t {
            FirstBlood = 0,
            Immortal = 1,
            KillTanks = 2,
            FightStart = 3,
            FightWin = 4,
            BuyTank = 5,
            TankUpgrade = 6,
            OneTopTankUpgrade = 7,
            AllTopTankUpgrade = 8,
            AllTankUpgrade = 9,
        };
        static constexpr int32_t KindCount = 10;

        std::string ID;
        AchivmentType Type = AchivmentType::FirstBlood;
        // A counted kind, measured by GetValue against Value.
        bool Incremental = false;
        float Value = 0.0f;
        // None for one-shot kinds.
        std::function<float()> GetValue;
        bool Completed = false;

        // A one-shot achievement completes when its event has happened; a counted one when its measure reaches
        // its target. An achievement completed before is only reported again.
        void TryComplete(bool eventHappened = true);
        // The examination of the service-list step: completed achievements are reported again; an open one-shot
        // stays open, since its event has not happened.
        void Check();
        // The service's answer to a completion report.
        void Complete(bool succes);
        // The measure as a share of the target, in percent.
        float Progress() const;
    };
    using AchivmentType = Achivment::AchivmentType;

    // One row of the achievement table.
    struct AchivmentCreateInfo {
        std::string ID;
        AchivmentType Type = AchivmentType::FirstBlood;
        float Value = 0.0f;
    };

    // An achievement as the platform's service lists it.
    struct ServiceAchivment {
        std::string id;
        bool completed = false;
    };

    static constexpr const char* CompletedKeyPrefix = "Achivment_";
    static constexpr float CompleteProgress = 100.0f;

    // Builds the achievements from the table once the player is signed in.
    static void Init();
    // Drops what the service reports completed, chooses the current one of each kind, starts watching statistics.
    static void AchivmentsLoaded(const std::vector<ServiceAchivment>& achivments);
    static void RefreshAchivment(AchivmentType type);
    static void StatsChanged(PlayerStatsCounter::StatType type, float value);
    // A technology was installed.
    static void UpgradesChanged();

    // The kind's progress measure; none for one-shot kinds.
    static std::function<float()> MeasureOf(AchivmentType type);

    static bool initialized() { return _initialized; }
    static bool loaded() { return _loaded; }
    static const std::vector<Achivment>& allAchivments() { return _allAchivments; }
    // The current achievement of the kind, or none.
    static const Achivment* Current(AchivmentType type);

    static void ResetForTests();

private:
    static void DropFromAll(const std::string& id);
    // The open achievement of the kind with the lowest target, the first in table order on a tie.
    static const Achivment* LowestOpen(AchivmentType type);

    static inline bool _initialized = false;
    static inline bool _loaded = false;
    static inline std::vector<Achivment> _allAchivments;
    static inline std::map<AchivmentType, Achivment> _currentAchivments;
    // Kept to stop listening: a listener made from a bare function equals only its own copies.
    static inline decltype(PlayerStatsCounter::OnStatChange)::Listener _statListener;
};

// The achievement table, the data asset "AchivmentsList".
struct AchivmentsList {
    std::vector<AchivmentsManager::AchivmentCreateInfo> AchivmentsInfo;
};

void from_json(const nlohmann::json& j, AchivmentsManager::AchivmentCreateInfo& info);
void from_json(const nlohmann::json& j, AchivmentsList& list);
