#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// "Prefab/Hungar/TutorContainer": the hangar tutorial's message box, hand and wave, its line wave and the get-tank
// popup, over every hangar screen.
void RegisterHangarTutorialTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
