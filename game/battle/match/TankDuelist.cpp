#include "game/battle/match/TankDuelist.h"

#include "engine/core/Node.h"
#include "game/battle/match/StaticNavigation.h"
#include "game/battle/world/TankController.h"

ENGINE_REGISTER_COMPONENT(TankDuelist)

void TankDuelist::Init(const ::PlayerParams& /*playerParams*/, const std::vector<int32_t>& /*technologies*/,
                       std::shared_ptr<BotDifficultyParams> /*difficulty*/, StaticNavigation* /*navigation*/,
                       bool /*isPlayerFromDatabase*/, DestroybleObject::Faction /*faction*/) {}

void TankDuelist::ReInit() {}

MapActiveObject* TankDuelist::mapActiveObject() const {
    return GetNode()->GetComponent<TankController>();
}
