#include "game/battle/display/GameWonWindow.h"

void GameWonWindow::ShowStatic(bool /*won*/, GameController* /*gameController*/) {}
