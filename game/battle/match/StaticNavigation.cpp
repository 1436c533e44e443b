/*
 * Chooses where a bot drives next among preset points. NearestPoints filters the points by
 * distance and scores them by distance and heading; GetFreePoint and GetRound then walk the
 * ranking and test whether the mesh allows a straight drive. Both return the starting position
 * itself when nothing fits.
 */
#include "game/battle/match/StaticNavigation.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "game/battle/match/EnemyRespPoint.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(StaticNavigation)

namespace {

constexpr int32_t kWalkable = 1;
constexpr float kSampleRadius = 2.0f;
// Both queries prefer points straight ahead, whatever their callers ask for.
constexpr float kStraightAhead = 1.0f;

// A zero vector stays zero instead of dividing by its length.
engine::Vector3 Normalised(const engine::Vector3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : engine::Vector3(0.0f);
}

// A path of two corners leaves the start without a turn. A partial path stops short of the point, so it never
// counts, whatever its corners.
bool StraightReachable(const engine::Vector3& start, const engine::Vector3& point) {
    engine::NavMeshPath path;
    return engine::NavMesh::CalculatePath(start, point, kWalkable, path) &&
           path.Status() == engine::NavMeshPathStatus::PathComplete && path.Corners().size() == 2;
}

// The path must begin on the mesh, so the start is moved to a walkable spot within 2 units, or the
// query fails.
bool SampleStart(const engine::Vector3& from, engine::Vector3& start) {
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(from, kSampleRadius, kWalkable, hit)) return false;
    start = hit.position;
    return true;
}

}  // namespace

// Merges the three point sets into one ranking and takes the first point with a straight path, so
// a better score decides only among reachable points.
engine::Vector3 StaticNavigation::GetFreePoint(const engine::Vector3& from, float minDist, float maxDist,
                                               const engine::Vector3& forward, float /*recomendedDot*/) const {
    const std::vector<Candidate> candidates = NearestPoints(from, {RoundBig.Get(), RoundSmall.Get(), OtherPoints.Get()},
                                                            minDist, maxDist, forward, kStraightAhead);
    engine::Vector3 start;
    if (candidates.empty() || !SampleStart(from, start)) return from;
    for (const Candidate& candidate : candidates)
        if (StraightReachable(start, candidate.Value)) return candidate.Value;
    return from;
}

// Ranks the two circuits separately and compares them rank by rank. With both lists empty the loop
// does not run and the caller gets its own position back.
engine::Vector3 StaticNavigation::GetRound(const engine::Vector3& from, float minDist, float maxDist,
                                           const engine::Vector3& forward, float /*recomendedDot*/) const {
    const std::vector<Candidate> big = NearestPoints(from, {RoundBig.Get()}, minDist, maxDist, forward, kStraightAhead);
    const std::vector<Candidate> small =
        NearestPoints(from, {RoundSmall.Get()}, minDist, maxDist, forward, kStraightAhead);
    const size_t n = std::max(big.size(), small.size());
    for (size_t i = 0; i < n; ++i) {
        // With circuits of different lengths the longer one's best point is taken without a path test.
        if (small.size() < n) return big[i].Value;
        if (big.size() < n) return small[i].Value;
        engine::Vector3 start;
        if (!SampleStart(from, start)) continue;
        const bool smallReachable = StraightReachable(start, small[i].Value);
        const bool bigReachable = StraightReachable(start, big[i].Value);
        // The draw spans both scores: with 10 for the small circuit and 30 for the big one it runs
        // from -10 to 30, so the small point wins about 30 times in 40.
        if (smallReachable && bigReachable)
            // The lower-scored point is the likelier one.
            return engine::Random::Range(-small[i].Key, big[i].Key) >= 0.0f ? small[i].Value : big[i].Value;
        if (smallReachable) return small[i].Value;
        if (bigReachable) return big[i].Value;
    }
    return from;
}

std::vector<StaticNavigation::Candidate> StaticNavigation::NearestPoints(const engine::Vector3& from,
                                                                         const std::vector<const EnemyRespPoint*>& sets,
                                                                         float minDist, float maxDist,
                                                                         const engine::Vector3& forward,
                                                                         float recomendedDot) const {
    std::vector<Candidate> candidates;
    const engine::Vector3 ahead = Normalised(forward);
    for (const EnemyRespPoint* set : sets) {
        if (!set) continue;
        for (const engine::Vector3& point : set->Points) {
            const engine::Vector3 v = point - from;
            const float d = glm::length(v);
            // Both limits are exclusive, so a point exactly at minDist or maxDist is dropped.
            if (!(d > minDist && d < maxDist)) continue;
            const float dot = glm::dot(ahead, Normalised(v));
            const float behind = dot < 0.0f ? 1.0f : 0.0f;
            // With a wanted dot of 1, a point 20 away scores 20 straight ahead, 20 + 200 × 1 = 220
            // at a right angle and 20 + 200 × 3 = 620 directly behind. A zero forward makes each
            // dot 0, so the score is 11 times the distance and only nearness counts.
            candidates.emplace_back(d + 10.0f * d * (std::fabs(recomendedDot - dot) + behind), point);
        }
    }
    // The first element also serves as the comparison object, and front() needs a non-empty list,
    // which the size test ensures.
    if (candidates.size() > 1) std::sort(candidates.begin(), candidates.end(), candidates.front());
    return candidates;
}
