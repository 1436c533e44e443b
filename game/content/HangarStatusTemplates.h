#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The hangar's templates of the currency indicators and the info window, the fuel gauge and its window, the experience
// panel and the level-up window, the update and notice windows.
void RegisterHangarStatusTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
