#include "game/battle/display/GameWonWindow.h"

#include "engine/core/Log.h"

void GameWonWindow::ShowStatic(bool won, GameController* /*gameController*/) {
    LastShown = won;
    engine::Log::Info(std::string("GameWonWindow: ") + (won ? "won" : "lost"));
}
