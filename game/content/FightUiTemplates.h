#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The in-battle display "Prefab/Game/FightUI": a portrait canvas with the display's fade, the movement stick over the
// lower left, the three fire buttons and the binoculars button at the lower right, the binoculars overlay, the pause
// and scoreboard buttons, and the panels of the top and the markers (FightUiParts.h).
void RegisterFightUiTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
