#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// One battle template and one hangar model per tank of the catalogue, under the catalogue's `Prefab` and
// `HungarPrefab` paths, and the follow camera's rig "Prefab/Game/TankCamera".
void RegisterTankTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
