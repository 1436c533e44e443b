#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace Korvalde::Content {

// The name of the scene the program opens first.
inline constexpr const char* FirstSceneName = "Start";

// Registers the build's scenes and object templates with the runtime's scene manager and resources.
void RegisterGameContent(engine::Runtime& runtime);

}  // namespace Korvalde::Content
