#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

#include <cstdint>
#include <utility>
#include <vector>

// A machine-gun post that picks the nearest object of a fixed list, checks its line of fire and counts bursts. Its
// shots are aimed and timed but carry no projectile: the post is scenery that looks alive.
class MachineGunTower : public engine::Component {
public:
    float attackRadius = 100.0f;
    float reloadTime = 0.2f;
    float fireDelay = 0.1f;
    int32_t queueCount = 3;
    float queueDelay = 2.0f;
    float minDamage = 0.2f;
    float maxDamage = 0.2f;
    engine::Ref<engine::Node> gunPosition;
    std::vector<engine::Ref<MapActiveObject>> targets;

    static constexpr float ScatterRange = 3.0f;

    void Start() override;
    virtual void Init();
    // The nearest listed object within range (a later one wins a tie), with its position; none and the zero point
    // without one.
    std::pair<engine::Node*, engine::Vector3> GetActiveNearestTarget() const;
    static engine::Vector3 GetScatterVector();

    int32_t ShotsFired() const { return *_shotsFired; }
    const engine::Vector3& LastAim() const { return *_lastAim; }

    void FixedUpdate() override;

protected:
    // The burst count-down and, when both count-downs have run out, the line-of-fire test and the shot.
    void BurstStep();
    engine::Routine Shot(engine::Vector3 target, float delay);
    bool Running() const;

    float attackRadiusSqr = 0.0f;
    float nextShot = 0.0f;
    float nextQueue = 0.0f;
    engine::RunTimeState<engine::Ref<MapActiveObject>> _mapActiveObject;
    int32_t _currentQueue = 0;
    engine::RunTimeState<int32_t> _shotsFired;
    engine::RunTimeState<engine::Vector3> _lastAim;
};
