/*
 * Counts down a random delay and, when it ends, draws a drop kind by weight and has the
 * collectable pool show it above a random place. Init gathers the places, sums the weights and
 * sets the flag that Update and Generate check, so nothing drops before a successful Init. The
 * kind drawn is an index shared by the type and value lists.
 */
#include "game/battle/world/pools/WorldCollectableDrop.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/match/GameController.h"
#include "game/battle/world/pools/CollectableItemsController.h"
#include "game/core/player/TutorialProgress.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(WorldCollectableDrop)

void WorldCollectableDrop::Init() {
    // Emptied first, so a second Init does not list the places twice.
    positions.clear();
    for (const auto& point : RespPoints)
        if (point) positions.insert(positions.end(), point->Points.begin(), point->Points.end());
    _nextResp = engine::Random::Range(MinRespDelay, MaxRespDelay);
    summ = 0.0f;
    for (float chance : DropChance)
        summ += chance;
    const size_t kinds = DropTypes.size();
    // A spawner it cannot draw from would pick past its lists or divide by a zero weight: it stays off instead.
    if (kinds == 0 || DropChance.size() != kinds || DropValues.size() != kinds || positions.empty() || !(summ > 0.0f)) {
        engine::Log::Error(GetNode()->Name() + ".WorldCollectableDrop: drop lists, weights or places are unusable");
        _initialized = false;
        return;
    }
    _initialized = true;
}

void WorldCollectableDrop::Update() {
    if (!GameController::isGame || !_initialized || TutorialProgress::polygonActive) return;
    _nextResp -= engine::Time::DeltaTime();
    if (_nextResp > 0.0f) return;
    Generate();
    _nextResp = engine::Random::Range(MinRespDelay, MaxRespDelay);
}

// Adds up weights until the running total reaches r: with weights 2, 3 and 5, a draw of 4 gives
// entry 1, since 2 < 4 <= 5. The last entry catches a draw that rounding leaves above the total.
size_t WorldCollectableDrop::Choose(const std::vector<float>& weights, float r) {
    float sum = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (sum >= r) return i;
    }
    return weights.empty() ? 0 : weights.size() - 1;
}

void WorldCollectableDrop::Generate() {
    if (!_initialized) return;
    const size_t i = Choose(DropChance, engine::Random::Range(0.0f, summ));
    const engine::Vector3 place =
        positions[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(positions.size())))] +
        engine::Vec3::Up * DropHeight;
    CollectableItemsController::Show(DropTypes[i], place, DropValues[i], true, engine::Vec3::Zero);
}
