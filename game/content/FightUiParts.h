#pragma once

namespace engine {
class Node;
class Resources;
}  // namespace engine
namespace FightUI {
class FightUI;
}

// The panels of the in-battle display, each built into the display's node by the code of its own panels and wired
// to the display hub's references. "Prefab/Game/FightUI" calls them.
namespace Korvalde::Content {

// The top panel's strip across the top of the display, in display units, and how far down it draws (its clock and
// health bar end 155 units below the top).
constexpr float kTopStripHeight = 220.0f;
constexpr float kTopStripDrawn = 160.0f;
constexpr float kDisplayHeight = 1920.0f;

// The top panel (clock, countdown, banner, health bar, name, online indicator), the score counter, the recovery
// panel, the one-line message field and the medal row.
void BuildTopParts(engine::Node* display, FightUI::FightUI& hub);
// The target brackets and health bars with their pools, the damage numbers and the pooled aim cursors.
void BuildMarkerParts(engine::Node* display, FightUI::FightUI& hub);

// "Prefab/Game/FightUI/WarningMessage", "Prefab/Game/FightUI/MissionMessage", "Prefab/Game/FightUI/BattleLog".
void RegisterBattleMessageTemplates(engine::Resources& resources);
// "Prefab/Game/FightUI/HitWarning".
void RegisterBattleMarkerTemplates(engine::Resources& resources);
// "Prefab/Game/Windows/GameWonWindow", "Prefab/Game/Windows/WeekLeagueWindow", "Prefab/Game/Windows/PauseWindow".
void RegisterBattleWindowTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
