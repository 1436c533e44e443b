/*
 * Shows the arrows at step 0, then at step 1 hides them and stores 1 under the tutorial's name.
 */
#include "game/tutorials/Level0Tutorial.h"

#include "engine/core/Node.h"
#include "game/core/store/SavePrefs.h"

ENGINE_REGISTER_COMPONENT(Level0Tutorial)

void Level0Tutorial::Init() {
    TutorialController::Init();
    SetArrows(Active);
    isActive = Active;
    if (Active) instantiate = this;
}

void Level0Tutorial::Action() {
    SendAnalitic();
    if (_step == 0) {
        SetArrows(true);
    } else if (_step == 1) {
        SetArrows(false);
        Korvalde::SavePrefs::SetInt(TutorialName, 1, false);
        Active = false;
    }
}

void Level0Tutorial::OnDestroy() {
    // Another instance may have taken over the static reference; its state must then stay
    // untouched.
    if (instantiate.Get() == this) {
        instantiate.Reset();
        isActive = false;
    }
}

void Level0Tutorial::SetArrows(bool active) {
    for (const auto& arrow : Arrows)
        if (arrow) arrow->SetActive(active);
}
