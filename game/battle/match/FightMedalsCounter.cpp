#include "game/battle/match/FightMedalsCounter.h"

void FightMedalsCounter::Init(const std::vector<MapActiveObject*>& /*participants*/) {}
void FightMedalsCounter::AddKill(MapActiveObject* /*killer*/, MapActiveObject* /*victim*/) {}
MapActiveObject* FightMedalsCounter::KilledBy(MapActiveObject* /*target*/) {
    return nullptr;
}
void FightMedalsCounter::Clear() {}
