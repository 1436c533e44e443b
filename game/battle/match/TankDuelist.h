#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/match/BotDifficultyParams.h"
#include "game/battle/world/DestroybleObject.h"
#include "game/core/player/PlayerParams.h"

#include <cstdint>
#include <memory>
#include <vector>

class MapActiveObject;
class StaticNavigation;
class TankController;
class WeaponController;

// The brain of one computer-driven duelist tank. For now it binds the bot to its identity and prepares its tank at
// every spawn; until it drives, the move input stays (0, 0), so the bot stands where it spawned.
class TankDuelist : public engine::Component {
public:
    TankDuelist() = default;
    TankDuelist(const TankDuelist&) = default;

    // Binds the bot once to its identity, tank technologies, difficulty, move points and side.
    void Init(const ::PlayerParams& playerParams, const std::vector<int32_t>& technologies,
              std::shared_ptr<BotDifficultyParams> difficulty, StaticNavigation* navigation, bool isPlayerFromDatabase,
              DestroybleObject::Faction faction);
    // Prepares the tank for a spawn or a respawn.
    void ReInit();

    MapActiveObject* mapActiveObject() const;
    engine::Vector2 MoveDirection() const { return _inputVector; }

    const std::shared_ptr<BotDifficultyParams>& Difficulty() const { return *_difficulty; }
    const std::vector<int32_t>& technologies() const { return *_technologies; }
    bool Initialized() const { return *_initialized; }

private:
    // Everything below is given by Init, so a copy of a bot is a bot still to be bound.
    engine::RunTimeState<std::vector<int32_t>> _technologies;
    engine::RunTimeState<std::shared_ptr<BotDifficultyParams>> _difficulty;
    engine::RunTimeState<engine::Ref<TankController>> _tankController;
    engine::RunTimeState<engine::Ref<::WeaponController>> _weaponController;
    engine::RunTimeState<engine::Ref<StaticNavigation>> _staticNavigation;
    engine::RunTimeState<bool> _initialized;
    engine::Vector2 _inputVector{0.0f};
};
