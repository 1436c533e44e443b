/*
 * Declares a bot that can stand in wherever an ITankDuelist is expected. Init fills the public
 * fields, while the tank and the move direction come in through their setters and are read back
 * through the interface's getters. The mind-related overrides are empty, so restarting or locking
 * this bot changes none of its state.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/battle/match/ITankDuelist.h"

// A bot brain without behaviour: it keeps what it is bound to and leaves the tank alone.
class TankDuelist2 : public engine::Component, public ITankDuelist {
public:
    TankDuelist2() = default;
    TankDuelist2(const TankDuelist2&) = default;

    ::PlayerParams playerParams;
    std::vector<int32_t> technologies;
    std::shared_ptr<BotDifficultyParams> difficultyParams;
    engine::Ref<StaticNavigation> navigation;

    MapActiveObject* mapActiveObject() const override { return _mapActiveObject.Get(); }
    // Init does not bind the tank, so this setter has to be called separately.
    void mapActiveObject(MapActiveObject* value) { _mapActiveObject = engine::Ref<MapActiveObject>(value); }
    engine::Vector2 MoveDirection() const override { return _moveDirection; }
    void MoveDirection(const engine::Vector2& value) { _moveDirection = value; }

    void Init(const ::PlayerParams& playerParams, const std::vector<int32_t>& technologies,
              std::shared_ptr<BotDifficultyParams> difficulty, StaticNavigation* navigation, bool isPlayerFromDatabase,
              DestroybleObject::Faction faction) override;
    void ReInit() override {}
    void LockMind(const std::string& /*state*/, bool /*lockedShoot*/) override {}
    void UnLockMind() override {}

private:
    engine::Ref<MapActiveObject> _mapActiveObject;
    engine::Vector2 _moveDirection{0.0f};
};
