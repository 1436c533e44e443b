#pragma once

namespace engine {
class Scene;
}

namespace Korvalde::Content {

// The hangar scene ("Hungar"): the floor and walls, the tank on show with its orbit camera, the status counters and
// the controller that brings the hangar up.
void BuildHangarScene(engine::Scene& scene);

}  // namespace Korvalde::Content
