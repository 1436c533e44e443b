#include "game/battle/match/StaticNavigation.h"

#include "engine/core/Node.h"
#include "game/battle/match/EnemyRespPoint.h"

ENGINE_REGISTER_COMPONENT(StaticNavigation)

engine::Vector3 StaticNavigation::GetFreePoint(const engine::Vector3& from, float /*minDist*/, float /*maxDist*/,
                                               const engine::Vector3& /*forward*/, float /*recomendedDot*/) const {
    return from;
}

engine::Vector3 StaticNavigation::GetRound(const engine::Vector3& from, float /*minDist*/, float /*maxDist*/,
                                           const engine::Vector3& /*forward*/, float /*recomendedDot*/) const {
    return from;
}

std::vector<StaticNavigation::Candidate> StaticNavigation::NearestPoints(
    const engine::Vector3& /*from*/, const std::vector<const EnemyRespPoint*>& /*sets*/, float /*minDist*/,
    float /*maxDist*/, const engine::Vector3& /*forward*/, float /*recomendedDot*/) const {
    return {};
}
