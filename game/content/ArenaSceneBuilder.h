#pragma once

#include "game/content/ArenaMap.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Runtime;
class Scene;
}  // namespace engine

namespace Korvalde::Content {

// Builds a battle arena from its map file: the ground, cover, map objects, spawn sets, bot move points, borders,
// light and camera point, the WorldController with its scene data, and the baked navigation mesh.
class ArenaSceneBuilder {
public:
    // One battle scene per LevelName of the mission table; each reads its map file when it is loaded, so a map
    // can change without rebuilding the game.
    static void RegisterArenaScenes(engine::Runtime& runtime);

    // Loads "maps/<levelName>.json" into the scene; a map that is refused is logged and the scene sends the player
    // back to the hangar.
    static void BuildScene(engine::Scene& scene, const std::string& levelName);
    // The arena of an already checked map; returns the node holding the WorldController. `beforeWorld`, when given,
    // adds to the scene just before the WorldController wakes and sets it up (a scene's tutorial and its bots),
    // given the parent of the scene's vehicles.
    static engine::Node* Build(engine::Scene& scene, const ArenaMap& map, bool team,
                               const std::function<void(engine::Node* vehicles)>& beforeWorld = {});
};

}  // namespace Korvalde::Content
