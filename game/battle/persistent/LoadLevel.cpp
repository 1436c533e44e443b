/*
 * Runs a scene change behind the overlay: LoadScene sets the tip texts, takes the shared camera
 * back and starts Load, which lays out the overlay and then waits in Progress while the bar
 * follows the operation. The end of the load does not hide the overlay; that takes a call to
 * SceneLoaded. StaticData::CurrentScene must name the next scene beforehand.
 */
#include "game/battle/persistent/LoadLevel.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/persistent/StaticController.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/server/DataBasePing.h"

void LoadLevel::LoadScene() {
    // Texts and keys pair by index up to the shorter list: with three texts and two keys the third
    // text stays as it was.
    for (size_t i = 0; i < TutorInfoTexts.size() && i < TutorInfoTextsString.size(); ++i)
        if (TutorInfoTexts[i]) TutorInfoTexts[i]->SetText(Localizator::s(TutorInfoTextsString[i]));
    GetNode()->SetActive(true);
    // The camera may hang on an anchor of the scene being left, so it is taken back before that
    // scene can go.
    StaticController::ReturnCamera();
    _lastTime = engine::Time::RealtimeSinceStartup();
    StartRoutine(Load());
}

void LoadLevel::SceneLoaded() {
    GetNode()->SetActive(false);
}

void LoadLevel::RotateCircle() {
    _lastTime = engine::Time::RealtimeSinceStartup();
}

engine::Routine LoadLevel::Load() {
    const int32_t step = TutorialProgress::HungarStep();
    engine::Vector2 barPosition = LoadingBarTransform ? LoadingBarTransform->AnchoredPosition() : engine::Vector2(0, 0);
    // Step 12 still counts as new; step 13 moves the bar to the Down position and allows the
    // offline warning.
    const bool newPlayer = step < TutorialDoneStep;
    if (TutorInfo) TutorInfo->SetActive(newPlayer);
    if (OfflineWarning) OfflineWarning->SetActive(!newPlayer && !DataBasePing::IsOnline());
    barPosition.y = newPlayer ? AnchoredPositionUp : AnchoredPositionDown;
    if (LoadingBarTransform) LoadingBarTransform->SetAnchoredPosition(barPosition);

    loading = engine::SceneManager::LoadSceneAsync(StaticData::CurrentScene);
    co_await Progress(loading);
}

engine::Routine LoadLevel::Progress(engine::SceneLoad operation) {
    while (operation && !operation->IsDone()) {
        if (loadingBar) loadingBar->SetFillAmount(Fill(operation->Progress()));
        co_await engine::NextFrame();
    }
}

engine::Routine LoadLevel::Unload() {
    while (loading && !loading->IsDone()) {
        if (loadingBar) loadingBar->SetFillAmount(Fill(loading->Progress()) / 10.0f);
        co_await engine::NextFrame();
    }
    co_await Load();
}
