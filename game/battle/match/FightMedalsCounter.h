#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class MapActiveObject;
class Timer;

// The kill bookkeeping of a match: kills of the current life, the 5-second streak window and who killed whom
// last, from which every participant earns its score bonuses.
class FightMedalsCounter {
public:
    struct KillStats {
        // Kills of the current life.
        int32_t Kills = 0;
        // The streak window; none before the first kill.
        std::shared_ptr<Timer> KillTimer;
        // None before any death and after a revenge.
        engine::Ref<MapActiveObject> KilledBy;
    };

    static constexpr float StreakSeconds = 5.0f;

    static void Init(const std::vector<MapActiveObject*>& participants);
    // Either side may be none; a side that is not a participant is left out.
    static void AddKill(MapActiveObject* killer, MapActiveObject* victim);
    // The participant that last killed this one, or none.
    static MapActiveObject* KilledBy(MapActiveObject* target);
    static void Clear();

    // Compared only, never followed: the participants own themselves.
    static inline std::map<const MapActiveObject*, KillStats> counter;
    static inline bool initialize = false;

private:
    static KillStats* Find(const MapActiveObject* target);
    static bool StreakRunning(const KillStats& stats);
};
