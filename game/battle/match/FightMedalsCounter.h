#pragma once

#include <vector>

class MapActiveObject;

// The kill bookkeeping of a match: kills of the current life, the 5-second streak window and who killed whom
// last, from which every participant earns its score bonuses.
class FightMedalsCounter {
public:
    static void Init(const std::vector<MapActiveObject*>& participants);
    // Either side may be none.
    static void AddKill(MapActiveObject* killer, MapActiveObject* victim);
    // The participant that last killed this one, or none.
    static MapActiveObject* KilledBy(MapActiveObject* target);
    static void Clear();
};
