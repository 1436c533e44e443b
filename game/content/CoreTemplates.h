#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The persistent objects of the start-up: "Prefab/Game/StaticController" (with the server ping), "Prefab/LoadLevel",
// "Prefab/Camera", the three battle pools under "Prefab/Game/" (the projectile and explosion pools come from
// BattlePoolTemplates) and "Prefab/KorvaldeAdsPlugin".
void RegisterCoreTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
