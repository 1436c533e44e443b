#pragma once

#include <cstdint>

namespace engine {

// Area types of the navigation mesh. Every triangle handed to a bake carries one: 0 is not walkable, 1 to
// MaxArea are walkable kinds. Query masks select areas by bit: bit k - 1 stands for area k, so mask 1 is area 1.
namespace NavArea {
inline constexpr uint8_t NotWalkable = 0;
inline constexpr uint8_t Walkable = 1;
inline constexpr uint8_t MaxArea = 16;
inline constexpr int32_t AllAreas = -1;

inline constexpr int32_t MaskOf(uint8_t area) {
    return area >= 1 && area <= MaxArea ? int32_t(1) << (area - 1) : 0;
}
}  // namespace NavArea

}  // namespace engine
