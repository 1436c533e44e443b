#include "game/battle/display/PauseWindow.h"

void PauseWindow::Show(GameController* /*gameController*/) {}

bool PauseWindow::IsActive() {
    return false;
}

void PauseWindow::Hide() {}
