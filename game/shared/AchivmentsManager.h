#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The player's achievements, one current per kind. Nothing connects the manager to an achievement service yet, so
// it never loads and every examination returns at once; the one-shot kinds that a won battle examines are here.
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

        std::string ID;
        AchivmentType Type = AchivmentType::FirstBlood;
        bool Incremental = false;
        float Value = 0.0f;
        bool Completed = false;

        // A one-shot achievement is examined exactly when its event has happened, so the examination completes it.
        void TryComplete();
    };
    using AchivmentType = Achivment::AchivmentType;

    // Examines the current achievement of the kind; a completed one gives way to the next of its kind.
    static void RefreshAchivment(AchivmentType type);

    static bool loaded() { return _loaded; }

private:
    static inline bool _loaded = false;
    static inline std::vector<Achivment> allAchivments;
    static inline std::map<AchivmentType, Achivment> currentAchivments;
};
