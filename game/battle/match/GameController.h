#pragma once

#include "game/battle/match/GameStatsCounter.h"
#include "game/battle/world/Weapon.h"

#include <memory>
#include <vector>

class DestroybleObject;
namespace engine {
class Collider;
}

// The battle's match controller. For now only the flag that the server ping reads and the entry points that the
// battle world reports to; the controller itself comes with the match.
class GameController {
public:
    // True while a match runs: from the start of the level until the match ends or the controller goes.
    static inline bool isGame = false;

    // The counters of the running match, made anew when a level starts.
    static inline std::shared_ptr<::GameStatsCounter> GameStatsCounter;

    // A map object was destroyed. Kills, medals and respawns are counted by the match controller.
    static void ObjectDestroyed(DestroybleObject* object, DestroybleObject* /*sender*/,
                                Weapon::WeaponType /*weaponType*/, bool /*sniperShot*/) {
        DestroyedReports.push_back(object);
    }
    // Every object reported destroyed, in order, until the match controller takes the reports over. Compared only,
    // never followed: the objects may be gone.
    static inline std::vector<const DestroybleObject*> DestroyedReports;
    // An object entered (or left) a mission trigger; outside a match nothing happens.
    static void ObjectInWaypoint(DestroybleObject* /*object*/, engine::Collider* /*trigger*/, bool /*enter*/) {}
};
