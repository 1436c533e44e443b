/*
 * Draws from the current Runtime's generator, so a seed fixes the sequence and an extra or missing
 * draw shifts the values after it.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

#include <cmath>

namespace engine {

namespace {
RandomGenerator& G() {
    return Runtime::Current().Rng();
}
}  // namespace

void Random::InitState(uint32_t seed) {
    G().Seed(seed);
}

float Random::Value() {
    return G().Unit();
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * G().Unit();
}

Vector3 Random::Range(const Vector3& minInclusive, const Vector3& maxInclusive) {
    const float x = Range(minInclusive.x, maxInclusive.x);
    const float y = Range(minInclusive.y, maxInclusive.y);
    const float z = Range(minInclusive.z, maxInclusive.z);
    return {x, y, z};
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span between two ints can exceed an int. From 3 to 7 the span
    // is 4, and a draw of 10 gives 3 + 2 = 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(G().Next() % span));
}

uint32_t Random::NextUInt() {
    return G().Next();
}

Vector3 Random::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::InsideUnitSphere() {
    // Volume grows with the cube of the radius, so the cube root keeps points from crowding the
    // centre: 0.125 gives 0.5.
    return OnUnitSphere() * std::cbrt(Value());
}

Vector2 Random::InsideUnitCircle() {
    float a = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(Value());
    return {r * std::cos(a), r * std::sin(a)};
}

}  // namespace engine
