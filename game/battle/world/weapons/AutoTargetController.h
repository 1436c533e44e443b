#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"

#include <vector>

class MapActiveObject;

// The aim assistant: the player's current target and the bot tanks the display marks, the best-placed target in
// front of a turret, and the object under an aim ray.
class AutoTargetController : public engine::Component {
public:
    engine::Ref<MapActiveObject> PlayerCurrentTarget;
    engine::Vector3 PlayerCurrentTargetOffset{0.0f};
    std::vector<engine::Ref<MapActiveObject>> NearTargets;
    std::vector<engine::Ref<MapActiveObject>> VisibleTargets;

    static constexpr float RayLength = 1000.0f;
    static constexpr float ConeDistance = 1000.0f;
    static constexpr float StartScore = 90.0f;

    // The listed object on the shooter's side that owns the collider, or none.
    static MapActiveObject* GetTarget(const engine::Collider* collider, DestroybleObject::Faction faction);
    // The object under the node's forward ray, or none.
    static MapActiveObject* CheckTargetByTransform(const engine::Node* node, DestroybleObject::Faction faction);
    // The best-placed active target in front of `targeting` within `distance`, `asker` left out; the first of equal
    // scores wins.
    static MapActiveObject* GetTarget(const engine::Node* targeting,
                                      const std::vector<engine::Ref<MapActiveObject>>& targets, float distance,
                                      const MapActiveObject* asker);
    // The cone rule: whether a candidate `offset` away at distance `m` lies in the cone, and its score.
    static bool InCone(const engine::Node* targeting, const engine::Vector3& offset, float m, float& score);

    void CheckPlayerTarget(bool resetTarget, const engine::Node* targetingTransform);
    MapActiveObject* GetPlayerTargets(float distance, const engine::Node* node);
    void ResetTarget();
    void SetTargettingTransform(engine::Node* node, float distance);
    MapActiveObject* CurrentRaycastTarget() const;

private:
    engine::Ref<engine::Node> _playerTargetting;
    float _playerAutotargetDistance = 0.0f;
};
