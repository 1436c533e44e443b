/*
 * Picks targets for aiming in two ways: by the collider a ray strikes, and by a score for
 * candidates inside a cone ahead of a node. InCone supplies the test and the score for both the
 * turret search and the player's search, and a lower score is better. CheckPlayerTarget drives the
 * player's side: it drops an inactive target, rebuilds the near and visible lists through
 * GetPlayerTargets and then changes or keeps the current target. SetTargettingTransform must come
 * first, because the search distance starts at 0 and nothing lies within that.
 */
#include "game/battle/world/weapons/AutoTargetController.h"

#include "engine/physics/Physics.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/common/Constants.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(AutoTargetController)

namespace {

MapActiveObject* Owner(const std::vector<engine::Ref<MapActiveObject>>& list, const engine::Collider* collider) {
    for (const auto& object : list)
        if (object && object->HasCollider(collider)) return object.Get();
    return nullptr;
}

// Drops the height, so the cone compares headings only and a target uphill is not penalised.
engine::Vector3 Flat(const engine::Vector3& v) {
    return {v.x, 0.0f, v.z};
}

// A zero vector stays zero instead of becoming NaN through a division by zero.
engine::Vector3 Normalized(const engine::Vector3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : engine::Vector3(0.0f);
}

// A positive dot product means the half-space ahead of the node; an offset of zero length fails
// the test.
bool InFront(const engine::Node* node, const engine::Vector3& offset, float distance) {
    return glm::length(offset) < distance && glm::dot(offset, node->Forward()) > 0.0f;
}

}  // namespace

// Friend searches PlayerTargets only and Enemy searches EnemyTargets only. Any other faction
// searches both, PlayerTargets first.
MapActiveObject* AutoTargetController::GetTarget(const engine::Collider* collider, DestroybleObject::Faction faction) {
    if (faction != DestroybleObject::Faction::Enemy) {
        if (MapActiveObject* owner = Owner(WorldController::PlayerTargets, collider)) return owner;
        if (faction == DestroybleObject::Faction::Friend) return nullptr;
    }
    return Owner(WorldController::EnemyTargets, collider);
}

MapActiveObject* AutoTargetController::CheckTargetByTransform(const engine::Node* node,
                                                              DestroybleObject::Faction faction) {
    if (!node) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(node->Position(), node->Forward(), RayLength, Constants::CAMERA_HIT_LAYER_MASK, hit))
        return nullptr;
    // Only the first collider on the ray counts, so an obstacle in front of a target yields no
    // target.
    return GetTarget(hit.collider.Get(), faction);
}

// The cone narrows with distance: at m = 0 the full maximum angle is allowed, at 500 d is 0.5 and
// a quarter of the span above the minimum remains, at 1000 just the minimum. The score is the
// angle weighted by 0.7, 0.85 and 1 at those distances, so of two equal angles the nearer wins.
// The score is written even when the result is false.
bool AutoTargetController::InCone(const engine::Node* targeting, const engine::Vector3& offset, float m, float& score) {
    const float d = (ConeDistance - m) / ConeDistance;
    const float allowed =
        Constants::AUTOTARGET_MIN_ANGLE + (Constants::AUTOTARGET_MAX_ANGLE - Constants::AUTOTARGET_MIN_ANGLE) * d * d;
    const engine::Vector3 a = Normalized(Flat(offset));
    const engine::Vector3 b = Normalized(Flat(targeting->Forward()));
    // Rounding can push the dot product slightly past 1, where acos would return NaN; hence the
    // clamp.
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
    score = (1.0f - 0.3f * d) * angle;
    return angle < allowed;
}

MapActiveObject* AutoTargetController::GetTarget(const engine::Node* targeting,
                                                 const std::vector<engine::Ref<MapActiveObject>>& targets,
                                                 float distance, const MapActiveObject* asker) {
    if (!targeting) return nullptr;
    MapActiveObject* result = nullptr;
    float best = StartScore;
    for (const auto& candidate : targets) {
        if (!candidate || !candidate->isActive() || (asker && candidate.Get() == asker)) continue;
        const engine::Vector3 v = candidate->center() - targeting->Position();
        if (!InFront(targeting, v, distance)) continue;
        float score = 0.0f;
        // The distance here includes the height difference, while GetPlayerTargets passes the flat
        // one.
        if (InCone(targeting, v, glm::length(v), score) && score < best) {
            result = candidate.Get();
            best = score;
        }
    }
    return result;
}

MapActiveObject* AutoTargetController::GetPlayerTargets(float distance, const engine::Node* node) {
    // Both lists are emptied before the null check, so a call without a node leaves no stale
    // entries.
    NearTargets.clear();
    VisibleTargets.clear();
    if (!node) return nullptr;
    MapActiveObject* result = nullptr;
    float best = StartScore;
    for (const auto& candidate : WorldController::TankDuelistMapActiveList) {
        if (!candidate || !candidate->isActive()) continue;
        const engine::Vector3 v = candidate->center() - node->Position();
        if (!InFront(node, v, distance)) continue;
        engine::RaycastHit hit;
        // Visible means the ray's first hit is the candidate's own collider. This comes before the
        // cone test, so VisibleTargets may hold objects that NearTargets lacks, and the reverse.
        if (engine::Physics::Raycast(node->Position(), Normalized(v), RayLength, Constants::TARGET_LAYER_MASK, hit) &&
            candidate->HasCollider(hit.collider.Get()))
            VisibleTargets.push_back(candidate);
        float score = 0.0f;
        if (!InCone(node, v, glm::length(Flat(v)), score)) continue;
        NearTargets.push_back(candidate);
        // Friends are listed but never chosen. The limit of 1 demands a nearly exact aim: at a
        // flat distance of 500 the angle must be below about 1.18 degrees.
        if (score < best && score < 1.0f && candidate->faction() != DestroybleObject::Faction::Friend) {
            result = candidate.Get();
            best = score;
        }
    }
    return result;
}

void AutoTargetController::CheckPlayerTarget(bool resetTarget, const engine::Node* targetingTransform) {
    if (PlayerCurrentTarget && !PlayerCurrentTarget->isActive()) {
        ResetTarget();
        // Losing the target counts as a request for a new one, so a replacement can be taken in
        // this same call.
        resetTarget = true;
    }
    MapActiveObject* found =
        GetPlayerTargets(_playerAutotargetDistance, targetingTransform ? targetingTransform : _playerTargetting.Get());
    // The search above runs in either case because it also refreshes the lists. A reset that finds
    // nothing keeps a target that is still active.
    if (resetTarget) {
        if (found) {
            PlayerCurrentTarget = engine::Ref<MapActiveObject>(found);
            PlayerCurrentTargetOffset = engine::Vector3(0.0f);
        }
    } else if (PlayerCurrentTarget &&
               std::find(NearTargets.begin(), NearTargets.end(), PlayerCurrentTarget) == NearTargets.end()) {
        // Keeps the held target among the near ones even after it has left the cone.
        NearTargets.push_back(PlayerCurrentTarget);
    }
}

void AutoTargetController::ResetTarget() {
    PlayerCurrentTarget = nullptr;
    PlayerCurrentTargetOffset = engine::Vector3(0.0f);
}

void AutoTargetController::SetTargettingTransform(engine::Node* node, float distance) {
    _playerTargetting = engine::Ref<engine::Node>(node);
    _playerAutotargetDistance = distance;
}

MapActiveObject* AutoTargetController::CurrentRaycastTarget() const {
    // Faction None makes GetTarget search both sides' lists.
    return CheckTargetByTransform(_playerTargetting.Get(), DestroybleObject::Faction::None);
}
