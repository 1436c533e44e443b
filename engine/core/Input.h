#pragma once

#include <array>
#include <cstddef>

namespace engine {

// Escape is the back key; the letters are the desktop keys the game's test scenes read.
enum class KeyCode { Escape, Q, W, E, Count };

// Key input of the frame. The back key is an edge: down for the one frame after it was pressed. Held keys read as
// held from the frame after they went down until they go up.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    // Presses the key: it reads as down during the next frame (tests and the program use this).
    static void PressKey(KeyCode key);
    static bool GetKey(KeyCode key);
    // The desktop reports a key going down (held) or up.
    static void SetKeyHeld(KeyCode key, bool held);
};

struct InputState {
    bool backPending = false;
    bool backDown = false;
    // What the desktop reported since the last frame, and what the frame reads.
    std::array<bool, static_cast<size_t>(KeyCode::Count)> heldPending{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held{};
};

}  // namespace engine
