#pragma once

namespace engine {
class Runtime;
}

namespace Korvalde::UI {

// Registers the interface's templates with the runtime's resources: the message, wait and connecting popups and
// the framework's example screens in the "Screens" folder.
void RegisterInterfaceTemplates(engine::Runtime& runtime);

}  // namespace Korvalde::UI
