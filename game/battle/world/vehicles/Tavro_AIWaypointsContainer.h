#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

// A route of a computer-driven vehicle: its waypoints in driving order.
class Tavro_AIWaypointsContainer : public engine::Component {
public:
    enum class Type : int32_t { FollowWaypoints = 0, ChaseThisObject = 1 };

    Type type = Type::FollowWaypoints;
    std::vector<engine::Ref<engine::Node>> waypoints;
    engine::Ref<engine::Node> target;
};
