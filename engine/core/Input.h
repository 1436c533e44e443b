#pragma once

namespace engine {

enum class KeyCode { Escape };

// Key input of the frame. The back key is an edge: down for the one frame after it was pressed.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    // Presses the key: it reads as down during the next frame (tests and the program use this).
    static void PressKey(KeyCode key);
};

struct InputState {
    bool backPending = false;
    bool backDown = false;
};

}  // namespace engine
