#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace engine {

// The engine's one seedable generator. A float range includes both ends; an integer range excludes its upper
// bound.
class Random {
public:
    static void InitState(uint32_t seed);
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
    // Each axis over its own range, drawn x, then y, then z, so one seed gives one point on every compiler.
    static Vector3 Range(const Vector3& minInclusive, const Vector3& maxInclusive);
    static float Value();  // [0, 1]
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
    static uint32_t NextUInt();
};

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 5489u) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }
    uint32_t Next() { return static_cast<uint32_t>(engine_()); }
    // 24 random bits over [0, 1], both ends reachable.
    float Unit() { return static_cast<float>(Next() >> 8) / 16777215.0f; }

private:
    std::mt19937 engine_;
};

}  // namespace engine
