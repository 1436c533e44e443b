#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The hangar's mission choice screen: its tabs and a card for every mission of the table.
void RegisterMissionChooseTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
