#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The scoreboard window "Prefab/Game/Windows/DeathmatchStatistics".
void RegisterScoreboardTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
