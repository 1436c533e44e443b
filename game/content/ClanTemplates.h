#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The hangar's clan screen and the popup that founds a clan.
void RegisterClanTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
