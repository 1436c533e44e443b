#pragma once

#include <optional>

class GameController;

// The battle result window: what the match paid, then back to the hangar. For now only the hand-off from the
// scoreboard: it records the outcome it was given and leads on to the hangar.
class GameWonWindow {
public:
    static void ShowStatic(bool won, GameController* gameController);

    // The outcome of the last hand-off; none before the first.
    static inline std::optional<bool> LastShown;
};
