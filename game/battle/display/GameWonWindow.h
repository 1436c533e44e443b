#pragma once

class GameController;

// The battle result window: what the match paid, then back to the hangar.
class GameWonWindow {
public:
    static void ShowStatic(bool won, GameController* gameController);
};
