#pragma once

class GameController;

// The in-battle pause menu.
class PauseWindow {
public:
    // Creates the window if needed, remembers the controller and shows it.
    static void Show(GameController* gameController);
    // True while the window exists and is shown.
    static bool IsActive();
    static void Hide();
};
