#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The battle's pooled objects: "Prefab/Game/BulletController" and "Prefab/Game/ExplosionController" with one template
// per pool, the muzzle effects and the shield under "Prefab/Weapon/", and the layer pairs that never collide.
void RegisterBattlePoolTemplates(engine::Resources& resources);

// Shields never touch the machines they surround, and a machine's shots never touch the shield.
void ApplyBattleLayerCollisions();

}  // namespace Korvalde::Content
