#pragma once

namespace engine {
class Node;
class Resources;
}  // namespace engine

namespace Korvalde::Content {

// The pick-up pools of the start-up's "Prefab/Game/CollectableItemsController": one item of each kind to copy.
void BuildCollectableItemsController(engine::Node& root);

// The map objects a battle map is built from: "Prefab/Map/Tree", "Prefab/Map/CollisionTree", "Prefab/Map/Building",
// "Prefab/Map/Vehicle", "Prefab/Map/GunTower", each drawn with primitive meshes.
void RegisterMapObjectTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
