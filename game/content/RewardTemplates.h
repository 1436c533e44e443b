#pragma once

namespace engine {
class Node;
class Resources;
}  // namespace engine

class LeagueButton;

namespace Korvalde::Content {

// The hangar's reward templates: the reward window, the flying-icons overlay and the league reward window.
void RegisterRewardTemplates(engine::Resources& resources);

// The league button's place field and league icon, on the bottom bar's league button.
LeagueButton* BuildLeagueButton(engine::Node* button);

}  // namespace Korvalde::Content
