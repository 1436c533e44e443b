#pragma once

namespace engine {
class Scene;
}

namespace Korvalde::Content {

// The training ground, the scene "Tutorial": the arena of "maps/Tutorial.json" with its waypoints, targets and
// sniper positions, and the training's widgets over the battle display.
void BuildTrainingGround(engine::Scene& scene);

}  // namespace Korvalde::Content
