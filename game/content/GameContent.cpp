#include "game/content/GameContent.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/interface/InterfaceTemplates.h"

namespace Korvalde::Content {

void RegisterGameContent(engine::Runtime& runtime) {
    // The start-up scene: for now only its root; the loader that signs in and loads the store moves in here.
    runtime.Scenes().RegisterScene(FirstSceneName, [](engine::Scene& scene) { scene.CreateNode("FirstLevelLoad"); });
    Korvalde::UI::RegisterInterfaceTemplates(runtime);
}

}  // namespace Korvalde::Content
