#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The hangar's leaderboard screen: its four tabs, the world and local sub-tabs, the league header with its
// countdown, and a scrolling list of player rows and zone headers.
void RegisterLeaderboardTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
