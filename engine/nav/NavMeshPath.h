#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // ends at the target
    PathPartial,   // the target cannot be reached: ends at the reachable point nearest to it
    PathInvalid,   // no path: start or target is off the mesh
};

// A calculated path: its corners (start and end included) and whether it reaches the target.
class NavMeshPath {
public:
    const std::vector<Vector3>& Corners() const { return corners_; }
    NavMeshPathStatus Status() const { return status_; }
    void ClearCorners() {
        corners_.clear();
        status_ = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMeshData;
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine
