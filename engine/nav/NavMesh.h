#pragma once

#include "engine/core/Math.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

#include <cstdint>

namespace engine {

// Queries on the current scene's navigation mesh (NavMeshService). Without a mesh every query fails: no sample,
// an invalid path, a raycast blocked at its start, nothing on the mesh.
class NavMesh {
public:
    static constexpr int32_t AllAreas = NavArea::AllAreas;

    static bool SamplePosition(const Vector3& point, float maxDistance, int32_t areaMask, NavMeshHit& hit);
    static bool CalculatePath(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshPath& path);
    static bool Raycast(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshHit& hit);
    static bool IsOnMesh(const Vector3& point, int32_t areaMask);
};

}  // namespace engine
