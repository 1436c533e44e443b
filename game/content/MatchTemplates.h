#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The match's own widgets: "Prefab/Game/FightUI/TutorialNotePanel", the kill-count note of the tutorial battle.
void RegisterMatchTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
