#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

// Triangle geometry for mesh colliders and the navigation bake: three indices per triangle. A triangle's front
// side is the one its normal cross(v1 - v0, v2 - v0) points to (clockwise seen from the front, in our left-handed
// world).
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
