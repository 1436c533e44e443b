/*
 * Watches for Escape, which serves as the back key, and loads the first demo scene when it goes
 * down.
 */
#include "game/services/example/BackPressed.h"

#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"

ENGINE_REGISTER_COMPONENT(Korvalde::Example::BackPressed)

namespace Korvalde::Example {

void BackPressed::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::SceneManager::LoadScene(DemoScene);
}

}  // namespace Korvalde::Example
