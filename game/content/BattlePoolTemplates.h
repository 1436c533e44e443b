#pragma once

class RadarImpulse;
namespace engine {
class Node;
class Resources;
}  // namespace engine

namespace Korvalde::Content {

// The battle's pooled objects: "Prefab/Game/BulletController" and "Prefab/Game/ExplosionController" with one template
// per pool, the muzzle effects and the shield under "Prefab/Weapon/", and the layer pairs that never collide.
void RegisterBattlePoolTemplates(engine::Resources& resources);

// A flat ring on the ground that pulses: the radar's pulses and the training ground's waypoints.
RadarImpulse* BuildRadarImpulse(engine::Node* parent);

// Shields never touch the machines they surround, and a machine's shots never touch the shield.
void ApplyBattleLayerCollisions();

}  // namespace Korvalde::Content
