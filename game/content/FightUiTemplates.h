#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The in-battle display "Prefab/Game/FightUI": a portrait canvas with the display's fade, the top panel (match
// clock, countdown, battle-start banner, the player's name), the scoreboard button and the place of the medal
// pop-ups ("Medals").
void RegisterFightUiTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
