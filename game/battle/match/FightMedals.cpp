#include "game/battle/match/FightMedals.h"

ENGINE_REGISTER_COMPONENT(FightMedals)

void FightMedals::Show(MedalType /*type*/, const std::string& /*text*/) {}
void FightMedals::Show(CollectableItem::CollectableType /*type*/, const std::string& /*text*/) {}
void FightMedals::Clear() {}
void FightMedals::WriteMedalsToStat() {}
