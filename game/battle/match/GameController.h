#pragma once

// The battle's match controller. For now only the flag that the server ping reads; the controller itself comes
// with the match.
class GameController {
public:
    // True while a match runs: from the start of the level until the match ends or the controller goes.
    static inline bool isGame = false;
};
