#pragma once

#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// A desktop window that shows the finished screen and feeds the desktop's input to the engine (SDL2). The window's
// size is the screen's size: opening it and resizing it set the screen resolution. The mouse is pointer 0 (its
// left button presses), each finger a pointer of its own from 1 up, Escape (and a device's back key) presses the
// back key, and closing the window quits the current runtime. Typed text and the editing keys go to the focused
// input field; while one has the keyboard, the back key leaves the field instead, the held letter keys are not
// reported, and Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste through the desktop's clipboard. Nothing of SDL is
// initialised until a window opens.
class Window {
public:
    // What the desktop can post to the window, for drivers without a desktop behind them (the offscreen driver).
    struct PostedEvent {
        enum class Kind { MouseDown, MouseUp, MouseMove, Escape, KeyDown, KeyUp, Close, Text };
        Kind kind = Kind::MouseMove;
        Vector2 position{0, 0};  // window pixels from the top-left, as the desktop counts them
        int32_t key = 0;         // the desktop's key symbol of a key event (its lower-case character for letters)
        uint16_t modifiers = 0;  // of a key event: Shift and Ctrl below
        std::string text{};      // of a text event: what was typed, UTF-8
    };
    static constexpr uint16_t Shift = 1, Ctrl = 2;
    // The desktop's symbols of the keys that are not characters.
    struct Keys {
        static constexpr int32_t Backspace = 8, Return = 13, Delete = 127;
        static constexpr int32_t Home = 0x4000004A, End = 0x4000004D, Right = 0x4000004F, Left = 0x40000050;
        static constexpr int32_t LeftShift = 0x400000E1, RightShift = 0x400000E5;
    };

    // A window of that size over the current runtime's screen; none (logged as an error) when no display can be
    // opened.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending desktop event now.
    void PumpEvents();
    // Draws the screen as it stands and shows it.
    void Present();
    // The window was closed (the runtime has been told to quit).
    bool Closed() const { return closed_; }

    // Queues an event as the desktop would; the next PumpEvents handles it.
    void Post(const PostedEvent& event);

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    int PointerForFinger(int64_t finger, bool allocate);
    Vector2 ToScreen(float windowX, float windowY) const;
    // A key going down while an input field has the keyboard; true when the field took it.
    bool EditKeyDown(int32_t symbol, bool shift, bool ctrl);

    std::unique_ptr<Impl> impl_;
    std::map<int64_t, int> fingers_;
    bool closed_ = false;
};

}  // namespace engine
