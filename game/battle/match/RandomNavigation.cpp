/*
 * Answers whether a point lies within an arena and finds mesh points beside a given one. Awake
 * turns the four corners into border lines, and the static queries read them through the shared
 * instance.
 */
#include "game/battle/match/RandomNavigation.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"

ENGINE_REGISTER_COMPONENT(RandomNavigation)

namespace {
constexpr int kPointTries = 10;
}

void RandomNavigation::Awake() {
    instance = engine::Ref<RandomNavigation>(this);
    // Without all four corners the lines stay zero; CheckBorder makes the same test and then
    // answers false.
    if (!LeftTop || !RightTop || !LeftBot || !RightBot) return;
    const engine::Vector3 lt = LeftTop->Position(), rt = RightTop->Position();
    const engine::Vector3 lb = LeftBot->Position(), rb = RightBot->Position();
    // Computed once, so corners moved later would not shift the borders.
    left_ = Through(lt, lb);
    right_ = Through(rt, rb);
    top_ = Through(lt, rt);
    bottom_ = Through(lb, rb);
}

void RandomNavigation::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

engine::Vector3 RandomNavigation::center() {
    RandomNavigation* navigation = instance.Get();
    return navigation && navigation->Center ? navigation->Center->Position() : engine::Vector3(0.0f);
}

bool RandomNavigation::CheckBorder(const engine::Vector3& point) {
    const RandomNavigation* n = instance.Get();
    if (!n || !n->LeftTop || !n->RightTop || !n->LeftBot || !n->RightBot) return false;
    // Each border is judged against a corner of the opposite border, so the corners' winding does not matter.
    return Facing(n->left_, point, n->RightTop->Position()) && Facing(n->right_, point, n->LeftTop->Position()) &&
           Facing(n->top_, point, n->LeftBot->Position()) && Facing(n->bottom_, point, n->LeftTop->Position());
}

engine::Vector3 RandomNavigation::GetPoint(const engine::Vector3& basePoint, const engine::Vector3& point,
                                           float deltaDistance, float deltaSide) {
    const engine::Vector3 along(point.x - basePoint.x, 0.0f, point.z - basePoint.z);
    const float length = glm::length(along);
    // The unit vector at a right angle to the approach: from (0, 0) to (10, 0) it is (0, 1) in x
    // and z, and a deltaSide of 4 shifts z by up to 4 either way. Coinciding points have no
    // direction, so the x axis stands in.
    const engine::Vector3 across =
        length > 0.0f ? engine::Vector3(-along.z, 0.0f, along.x) / length : engine::Vector3(1.0f, 0.0f, 0.0f);
    for (int i = 0; i < kPointTries; ++i) {
        const engine::Vector3 candidate = point + across * engine::Random::Range(-deltaSide, deltaSide);
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(candidate, deltaDistance, engine::NavMesh::AllAreas, hit))
            return hit.position;
    }
    return point;
}

RandomNavigation::Line RandomNavigation::Through(const engine::Vector3& a, const engine::Vector3& b) {
    // Through (0, 0) and (10, 0) this gives (0, 10, 0), so Side is 50 at z = 5 and -50 at z = -5.
    return {a.z - b.z, b.x - a.x, a.x * b.z - a.z * b.x};
}

float RandomNavigation::Side(const Line& line, const engine::Vector3& point) {
    return line.x * point.x + line.y * point.z + line.z;
}

bool RandomNavigation::Facing(const Line& line, const engine::Vector3& point, const engine::Vector3& opposite) {
    // Equal signs give a positive product, and a point on the line gives zero.
    return Side(line, point) * Side(line, opposite) >= 0.0f;
}
