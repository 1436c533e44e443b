#pragma once

#include "engine/core/Math.h"
#include "game/battle/match/BotDifficultyParams.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"
#include "game/core/player/PlayerParams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MapActiveObject;
class StaticNavigation;

// What a bot brain offers the match: its tank, its move input, the binding to an identity, the spawn reset, and a
// lock that freezes its behaviour and its guns.
class ITankDuelist {
public:
    virtual ~ITankDuelist() = default;

    virtual MapActiveObject* mapActiveObject() const = 0;
    virtual engine::Vector2 MoveDirection() const = 0;
    virtual void Init(const ::PlayerParams& playerParams, const std::vector<int32_t>& technologies,
                      std::shared_ptr<BotDifficultyParams> difficulty, StaticNavigation* navigation,
                      bool isPlayerFromDatabase, DestroybleObject::Faction faction) = 0;
    virtual void ReInit() = 0;
    virtual void LockMind(const std::string& state, bool lockedShoot) = 0;
    virtual void UnLockMind() = 0;

protected:
    ITankDuelist() = default;
    ITankDuelist(const ITankDuelist&) = default;
    ITankDuelist& operator=(const ITankDuelist&) = default;
};
