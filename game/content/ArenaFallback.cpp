/*
 * Records "Hungar" as the current scene, then loads it, as soon as the component starts.
 */
#include "game/content/ArenaFallback.h"

#include "engine/core/SceneManager.h"
#include "game/core/player/StaticData.h"

ENGINE_REGISTER_COMPONENT(Korvalde::Content::ArenaFallback)

namespace Korvalde::Content {

void ArenaFallback::Start() {
    StaticData::CurrentScene = "Hungar";
    engine::SceneManager::LoadScene("Hungar");
}

}  // namespace Korvalde::Content
