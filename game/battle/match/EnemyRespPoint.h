#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <vector>

// A set of spawn places of a battle map, placed by the level designer.
class EnemyRespPoint : public engine::Component {
public:
    std::vector<engine::Vector3> Points;
    engine::Ref<engine::Node> LookPoint;
};
