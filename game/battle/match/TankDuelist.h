#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/match/BotDifficultyParams.h"
#include "game/battle/match/BotStrenght.h"
#include "game/battle/match/ITankDuelist.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"
#include "game/core/player/PlayerParams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MapActiveObject;
class StaticNavigation;
class TankController;
class WeaponController;
namespace engine {
class Node;
}

// The brain of one computer-driven duelist tank. After every frame it picks a target, a behaviour and a move
// point, steers along the navigation mesh by the move input its tank's physics reads, aims with a scatter that
// follows its difficulty and fires both guns.
class TankDuelist : public engine::Component, public ITankDuelist {
public:
    enum class DuelistBehavior : int32_t {
        AggresiveAttack = 0,
        SnipeShooting = 1,
        SemiAttack = 2,
        MoveAndAttack = 3,
        MoveAround = 4,
        Stay = 5,
        MoveFree = 6,
        RandomyRun = 7,
        FastRun = 8,
        HealthRun = 9
    };
    // A uniform random float in [a, b], both ends included; the decisions take it so that they can be replayed.
    using RandomRange = std::function<float(float, float)>;

    // What the behaviour choice looks at.
    struct BehaviorState {
        float myHealth = 1.0f;
        float lastTargetHealth = 1.0f;
        float lastTargetTime = 5.0f;
        bool hasTarget = false;
        BotStrenght::BotBehaviorType behaviorType = BotStrenght::BotBehaviorType::Normal;
        float baseDifficulty = 0.0f;
    };

    float SeekDistance = 500.0f;
    float AttackDistance = 250.0f;
    BotStrenght::BotBehaviorType BotBehaviorType = BotStrenght::BotBehaviorType::Normal;

    TankDuelist() = default;
    TankDuelist(const TankDuelist&) = default;

    // Binds the bot once to its identity, tank technologies, difficulty, move points and side.
    void Init(const ::PlayerParams& playerParams, const std::vector<int32_t>& technologies,
              std::shared_ptr<BotDifficultyParams> difficulty, StaticNavigation* navigation, bool isPlayerFromDatabase,
              DestroybleObject::Faction faction) override;
    // Prepares the tank and the brain for a spawn or a respawn; the bot drives 1 second of real time later.
    void ReInit() override;
    void LockMind(const std::string& state, bool lockedShoot) override;
    void UnLockMind() override;

    MapActiveObject* mapActiveObject() const override;
    engine::Vector2 MoveDirection() const override { return _inputVector; }

    const std::shared_ptr<BotDifficultyParams>& Difficulty() const { return *_difficulty; }
    const std::vector<int32_t>& technologies() const { return *_technologies; }
    bool Initialized() const { return *_initialized; }
    DuelistBehavior behaviorState() const { return _behaviorState; }
    MapActiveObject* CurrentAttackTarget() const { return _currentAttackTarget->Get(); }
    engine::Node* MoveTarget() const { return _moveTarget->Get(); }
    bool LockedState() const { return _lockedState; }
    bool LockedShoot() const { return _lockedShoot; }
    bool Stopped() const { return _stopped; }

    // The decisions, as functions of the state they read.
    static float BehaviorValue(const BehaviorState& state, const RandomRange& random);
    static DuelistBehavior ChooseBehavior(float value, const BehaviorState& state, const RandomRange& random);
    // Whether a bot of a negative base difficulty holds its main-gun shot this time.
    static bool MainGunRestrained(float baseDifficulty, const RandomRange& random);
    static bool MachinegunAllowed(float targetDistance, float attackDistance, float baseDifficulty, float aimDot);
    // The health pick-up a fleeing bot heads for: nearest to itself and, while its target is seen, farthest from the
    // target; the earliest wins a tie. False when there is none.
    static bool BestHealthItem(const engine::Vector3& own, bool targetSeen, const engine::Vector3& targetPosition,
                               const std::vector<engine::Vector3>& items, engine::Vector3& best);
    // The next horizontal aim scatter for a reaction value, and the scatter `timer` seconds on toward it.
    static float NewScatter(float dufficultyValue, const RandomRange& random);
    static engine::Vector2 ScatterToward(const engine::Vector2& current, const engine::Vector2& next, float timer);
    // The input that heads a tank at `corner`: throttle scaled by `speedKoef`, steering by the difficulty.
    static engine::Vector2 SteerToward(const engine::Vector3& position, const engine::Vector3& forward,
                                       const engine::Vector3& right, const engine::Vector3& corner, float speedKoef,
                                       float difficulty);

    // Whether the bot sees `candidate` by its sight rays.
    bool IsVisible(const MapActiveObject& candidate) const;
    // The target of this search, or none.
    MapActiveObject* ChooseTarget() const;
    // Writes the move input toward the move point for this frame.
    void Drive();

private:
    void LateUpdate() override;
    void OnDestroy() override;

    TankController* Tank() const;
    float Dufficulty() const;
    float DufficultyValue() const;
    BehaviorState CurrentBehaviorState() const;
    void ChooseMovePoint();
    engine::Vector3 FreePointAway(const engine::Vector3& position, const engine::Vector3& forward) const;
    bool HealthItem(engine::Vector3& position) const;
    void Aim();
    void MainGunAttempt();
    void MachinegunAttempt();
    void SetSniper(bool on);
    void CreateMoveTarget();

    // Everything below is given by Init, so a copy of a bot is a bot still to be bound.
    engine::RunTimeState<std::vector<int32_t>> _technologies;
    engine::RunTimeState<std::shared_ptr<BotDifficultyParams>> _difficulty;
    engine::RunTimeState<engine::Ref<TankController>> _tankController;
    engine::RunTimeState<engine::Ref<::WeaponController>> _weaponController;
    engine::RunTimeState<engine::Ref<StaticNavigation>> _staticNavigation;
    engine::RunTimeState<bool> _initialized;

    // The brain's own state, reset at every ReInit.
    engine::RunTimeState<engine::Ref<engine::Node>> _moveTarget;
    engine::RunTimeState<engine::Ref<MapActiveObject>> _currentAttackTarget;
    engine::RunTimeState<engine::Tween> _startTween;
    engine::RunTimeState<engine::Tween> _sniperOffTween;
    engine::Vector2 _inputVector{0.0f};
    float _nearSpeedKoef = 1.0f;
    float _normalSpeedKoef = 0.7f;
    bool _stopped = true;
    float _checkAttackTargetTimer = 1.0f;
    float _checkBehaviorTimer = 0.0f;
    float _checkMoveTimer = 1.0f;
    float _lastTargetTime = 5.0f;
    engine::Vector3 _lastTargetPosition{0.0f};
    DuelistBehavior _behaviorState = DuelistBehavior::Stay;
    float _lastTargetHealth = 1.0f;
    float _lastMyHealth = 1.0f;
    float _mainShootDelay = 3.0f;
    float _machinegunLock = 3.0f;
    engine::Vector2 _shootScatter{0.0f};
    engine::Vector2 _shootScatterNew{0.0f};
    float _shootScatterTimer = 1.0f;
    float _frameTime = 0.0f;
    bool _lockedState = false;
    bool _lockedShoot = false;
};
