#pragma once

namespace engine {
class Runtime;
}

namespace Korvalde::Content {

// The first scene (the loader, its note text and the sign-in error window) and the two scenes the start-up opens,
// "Tutorial" and "Hungar", which for now only hide the loading overlay, and the battle arenas.
void RegisterStartScenes(engine::Runtime& runtime);

}  // namespace Korvalde::Content
