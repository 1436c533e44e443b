#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The hangar's bars: the top bar with the player's status and the bottom bar with its side bars.
void RegisterHangarBarTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
