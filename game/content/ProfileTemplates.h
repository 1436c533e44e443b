#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The hangar's templates of the settings, graphics quality and profile screens, the name window and the flag menu.
void RegisterProfileTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
