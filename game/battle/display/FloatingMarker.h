#pragma once

#include "engine/core/Math.h"

#include <algorithm>

namespace engine {
class Node;
}

// What every floating marker of the battle display shares: how far its point is from the player's tank and the
// size that distance gives.
namespace FightUI::FloatingMarker {

// From the centre of the player's tank; 0 while the battle has no player tank.
float DistanceFromPlayer(const engine::Vector3& point);

// Full size up close, shrinking linearly to `minSize` at `limit` and staying there beyond it.
inline float DistanceScale(float distance, float minSize, float maxSize, float limit) {
    return std::clamp(maxSize - (maxSize - minSize) * distance / limit, minSize, maxSize);
}

// The same factor on all three axes.
void SetUniformScale(engine::Node* node, float scale);

inline engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace FightUI::FloatingMarker
