#include "game/content/SceneReady.h"

#include "game/core/startup/LoadLevel.h"
#include "game/core/startup/StaticController.h"

namespace Korvalde::Content {

void SceneReady::Start() {
    if (StaticController::LoadLevel) StaticController::LoadLevel->SceneLoaded();
}

}  // namespace Korvalde::Content
