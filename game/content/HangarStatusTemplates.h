#pragma once

#include "engine/core/Math.h"
#include "game/core/player/PlayerInfo.h"

namespace engine {
class Node;
class Resources;
}  // namespace engine

class ExperienceWindow;
class FuelController;
class HungarUpperIndicator;

namespace Korvalde::Content {

// The hangar's templates of the currency indicators and the info window, the fuel gauge and its window, the experience
// panel and the level-up window, the update and notice windows.
void RegisterHangarStatusTemplates(engine::Resources& resources);

// The parts the hangar scene places on its bars, each at `position` from its parent's centre.
// A counter of one amount with its background; a tap explains silver and crystals.
HungarUpperIndicator* BuildUpperIndicator(engine::Node* parent, PlayerInfo::Param key, engine::Vector2 position);
// The fuel gauge; a tap opens the fuel window.
FuelController* BuildFuelGauge(engine::Node* parent, engine::Vector2 position);
// The experience panel with its bar, level, gain and stars.
ExperienceWindow* BuildExperiencePanel(engine::Node* parent, engine::Vector2 position);

}  // namespace Korvalde::Content
