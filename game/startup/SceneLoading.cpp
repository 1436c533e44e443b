/*
 * Loads the current scene in the background and copies the load's progress into the bar once a
 * frame until it is done.
 */
#include "game/startup/SceneLoading.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/core/player/StaticData.h"

void SceneLoading::Awake() {
    if (LoadingCircle) LoadingCircle->GetNode()->SetActive(false);
}

void SceneLoading::Start() {
    StartRoutine(LoadLevelWithProgress(StaticData::CurrentScene));
}

engine::Routine SceneLoading::LoadLevelWithProgress(std::string level) {
    loading = engine::SceneManager::LoadSceneAsync(level);
    // The loop follows the load it started, whatever is put in `loading` later; an empty handle
    // ends the routine at once.
    engine::SceneLoad operation = loading;
    while (operation && !operation->IsDone()) {
        // Full once the scene is ready to activate, as on the overlay.
        if (loadingBar) loadingBar->SetFillAmount(LoadLevel::Fill(operation->Progress()));
        co_await engine::NextFrame();
    }
}
