/*
 * Reports the scene as loaded when the component starts, if a LoadLevel object exists.
 */
#include "game/content/SceneReady.h"

#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"

namespace Korvalde::Content {

void SceneReady::Start() {
    if (StaticController::LoadLevel) StaticController::LoadLevel->SceneLoaded();
}

}  // namespace Korvalde::Content
