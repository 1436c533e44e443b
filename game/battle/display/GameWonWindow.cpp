#include "game/battle/display/GameWonWindow.h"

#include "engine/core/Log.h"
#include "game/battle/match/GameController.h"

void GameWonWindow::ShowStatic(bool won, GameController* gameController) {
    LastShown = won;
    engine::Log::Info(std::string("GameWonWindow: ") + (won ? "won" : "lost"));
    // Until the window shows what the match paid, the player goes straight on to the hangar, as its close does.
    if (gameController) gameController->Hungar();
}
