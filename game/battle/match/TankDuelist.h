#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/battle/match/BotDifficultyParams.h"
#include "game/battle/world/DestroybleObject.h"
#include "game/core/player/PlayerParams.h"

#include <cstdint>
#include <memory>
#include <vector>

class MapActiveObject;
class StaticNavigation;
class TankController;

// The brain of one computer-driven duelist tank.
class TankDuelist : public engine::Component {
public:
    // Binds the bot once to its identity, tank technologies, difficulty, move points and side.
    void Init(const ::PlayerParams& playerParams, const std::vector<int32_t>& technologies,
              std::shared_ptr<BotDifficultyParams> difficulty, StaticNavigation* navigation, bool isPlayerFromDatabase,
              DestroybleObject::Faction faction);
    // Prepares the tank for a spawn or a respawn.
    void ReInit();

    MapActiveObject* mapActiveObject() const;
    engine::Vector2 MoveDirection() const { return _inputVector; }

private:
    engine::Vector2 _inputVector{0.0f};
};
