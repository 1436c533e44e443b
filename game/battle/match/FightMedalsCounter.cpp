/*
 * Keeps a record per participant and turns a kill into score and medals. Init must come first,
 * since AddKill and KilledBy do nothing until it has run, and Clear ends the match. AddKill
 * settles the killer's bonuses before it resets the victim's life, and the victim's record of its
 * killer is what later earns a revenge.
 */
#include "game/battle/match/FightMedalsCounter.h"

#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/FightMedals.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/common/Timer.h"

namespace {

using Score = DeathmatchStatistics::StatParamType;

// Every participant earns the bonus; only the player's tank is shown the medal.
void Award(MapActiveObject* killer, float score, FightMedals::MedalType medal, const char* text) {
    // The killer is dereferenced here, so it must not be null; AddKill calls this only after
    // finding the killer's record.
    DeathmatchStatistics::AddValue(killer, Score::Score, score);
    if (killer->Type == DestroybleObject::ObjectType::CurrentPlayer) FightMedals::Show(medal, text);
}

}  // namespace

FightMedalsCounter::KillStats* FightMedalsCounter::Find(const MapActiveObject* target) {
    if (!target) return nullptr;
    auto it = counter.find(target);
    return it == counter.end() ? nullptr : &it->second;
}

bool FightMedalsCounter::StreakRunning(const KillStats& stats) {
    return stats.KillTimer && stats.KillTimer->isActive();
}

void FightMedalsCounter::Init(const std::vector<MapActiveObject*>& participants) {
    // Stops the timers of an earlier match before its records go. A participant listed twice gets
    // one record.
    Clear();
    for (MapActiveObject* participant : participants)
        if (participant) counter.try_emplace(participant, KillStats{0, nullptr, engine::Ref<MapActiveObject>()});
    initialize = true;
}

void FightMedalsCounter::AddKill(MapActiveObject* killer, MapActiveObject* victim) {
    if (!initialize) return;
    if (KillStats* stats = Find(killer)) {
        Award(killer, 30.0f, FightMedals::MedalType::Experience, "30");
        if (victim && stats->KilledBy.Get() == victim) {
            Award(killer, 10.0f, FightMedals::MedalType::Revenge, "10");
            // Forgotten once avenged, so one death yields one revenge bonus.
            stats->KilledBy.Reset();
        }
        ++stats->Kills;
        // Tested before the timer restarts below, so it asks whether the previous kill was under
        // StreakSeconds ago. Kills at 0, 3 and 7 seconds pass both times: the second earns 30 +
        // 20, the third 30 + 50.
        if (stats->Kills >= 2 && StreakRunning(*stats)) {
            if (stats->Kills == 3)
                Award(killer, 50.0f, FightMedals::MedalType::TripleKill, "50");
            else if (stats->Kills == 2)
                Award(killer, 20.0f, FightMedals::MedalType::DoubleKill, "20");
        }
        Timer::Stop(stats->KillTimer);
        stats->KillTimer = Timer::StartTimer(StreakSeconds, nullptr);
        // Needs no running window, and testing for equality gives it once per life, at the fifth
        // kill.
        if (stats->Kills == 5) Award(killer, 50.0f, FightMedals::MedalType::Rampage, "50");
    }
    if (KillStats* stats = Find(victim)) {
        // Death ends the life's count and its streak window. A killer outside the match is stored
        // as none, which also wipes an older one, so no revenge is due.
        stats->Kills = 0;
        Timer::Stop(stats->KillTimer);
        stats->KilledBy.Reset(Find(killer) ? killer : nullptr);
    }
}

MapActiveObject* FightMedalsCounter::KilledBy(MapActiveObject* target) {
    if (!initialize) return nullptr;
    KillStats* stats = Find(target);
    return stats ? stats->KilledBy.Get() : nullptr;
}

void FightMedalsCounter::Clear() {
    for (auto& [target, stats] : counter)
        Timer::Stop(stats.KillTimer);
    counter.clear();
    initialize = false;
}
