#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/battle/match/EnemyRespPoint.h"
#include "game/battle/world/pools/CollectableItem.h"

#include <vector>

// The battle map's timed pick-up spawner: every so often a random kind, chosen by weight, drops onto a random
// spawn place.
class WorldCollectableDrop : public engine::Component {
public:
    float MinRespDelay = 20.0f;
    float MaxRespDelay = 40.0f;
    // Parallel lists: entry i of each describes one drop kind.
    std::vector<CollectableItem::CollectableType> DropTypes;
    std::vector<float> DropChance;
    std::vector<float> DropValues;
    std::vector<engine::Ref<EnemyRespPoint>> RespPoints;

    static constexpr float DropHeight = 10.0f;

    void Init();
    void Generate();
    // The entry a draw of r in [0, the sum of the weights] falls on.
    static size_t Choose(const std::vector<float>& weights, float r);

    bool initialized() const { return _initialized; }
    float nextResp() const { return _nextResp; }

    void Update() override;

private:
    std::vector<engine::Vector3> positions;
    bool _initialized = false;
    float _nextResp = 0.0f;
    float summ = 0.0f;
};
