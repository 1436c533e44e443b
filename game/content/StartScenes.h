#pragma once

namespace engine {
class Runtime;
}

namespace Korvalde::Content {

// The first scene (the loader, its note text and the sign-in error window), the two scenes the start-up opens, the
// training ground "Tutorial" and the hangar "Hungar", and the battle arenas.
void RegisterStartScenes(engine::Runtime& runtime);

}  // namespace Korvalde::Content
