#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/common/ValuePair.h"

#include <vector>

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

    // A candidate: its score and its position.
    using Candidate = ValuePair<float, engine::Vector3>;

    // The best point of all three sets that can be reached in a straight line; `from` when there is none.
    engine::Vector3 GetFreePoint(const engine::Vector3& from, float minDist, float maxDist,
                                 const engine::Vector3& forward, float recomendedDot) const;
    // A point of the two circuits; `from` when there is none.
    engine::Vector3 GetRound(const engine::Vector3& from, float minDist, float maxDist, const engine::Vector3& forward,
                             float recomendedDot) const;
    // The scored candidates of the sets, best first.
    std::vector<Candidate> NearestPoints(const engine::Vector3& from, const std::vector<const EnemyRespPoint*>& sets,
                                         float minDist, float maxDist, const engine::Vector3& forward,
                                         float recomendedDot) const;
};
