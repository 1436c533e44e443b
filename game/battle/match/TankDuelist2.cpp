/*
 * Stores what a battle hands to this bot and does nothing more with it; the two unnamed arguments,
 * database origin and faction, are ignored.
 */
#include "game/battle/match/TankDuelist2.h"

#include "game/battle/match/StaticNavigation.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

ENGINE_REGISTER_COMPONENT(TankDuelist2)

void TankDuelist2::Init(const ::PlayerParams& playerParams, const std::vector<int32_t>& technologies,
                        std::shared_ptr<BotDifficultyParams> difficulty, StaticNavigation* navigation,
                        bool /*isPlayerFromDatabase*/, DestroybleObject::Faction /*faction*/) {
    this->playerParams = playerParams;
    this->technologies = technologies;
    // The pointer arrives by value, so moving it passes on the caller's share without another
    // reference count change.
    difficultyParams = std::move(difficulty);
    this->navigation = engine::Ref<StaticNavigation>(navigation);
}
