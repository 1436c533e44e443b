#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EnemyRespPoint;
namespace engine {
class Node;
}

// The move points of an arena's bots: a big circuit, a small circuit, further points and the centre.
class StaticNavigation : public engine::Component {
public:
    engine::Ref<EnemyRespPoint> RoundBig;
    engine::Ref<EnemyRespPoint> RoundSmall;
    engine::Ref<EnemyRespPoint> OtherPoints;
    engine::Ref<engine::Node> Center;
};
