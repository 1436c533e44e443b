/*
 * Keeps a tutorial's current step and runs its action on each write, even of the same step.
 */
#include "game/interface/TutorialController.h"

#include "engine/core/Node.h"
#include "game/core/store/SavePrefs.h"

void TutorialController::Step(int32_t step) {
    _step = step;
    Action();
}

void TutorialController::Init() {
    const int32_t saved = Korvalde::SavePrefs::GetInt(TutorialName, 0, false);
    Active = saved == 0;
    if (saved != 0) GetNode()->SetActive(false);
}

void TutorialController::StartTutorial() {
    Step(0);
}

void TutorialController::NextStep() {
    Step(_step + 1);
}

void TutorialController::SendAnalitic() {
    // Starting from -1, step 0 counts too; going back from 3 to 1 keeps 3.
    if (_analiticStep < _step) _analiticStep = _step;
}
