#pragma once

#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// A desktop window that shows the finished screen and feeds the desktop's input to the engine (SDL2). The window's
// size is the screen's size: opening it and resizing it set the screen resolution. The mouse is pointer 0 (its
// left button presses), each finger a pointer of its own from 1 up, Escape (and a device's back key) presses the
// back key, and closing the window quits the current runtime. Nothing of SDL is initialised until a window opens.
class Window {
public:
    // What the desktop can post to the window, for drivers without a desktop behind them (the offscreen driver).
    struct PostedEvent {
        enum class Kind { MouseDown, MouseUp, MouseMove, Escape, KeyDown, KeyUp, Close };
        Kind kind = Kind::MouseMove;
        Vector2 position{0, 0};  // window pixels from the top-left, as the desktop counts them
        int32_t key = 0;         // the desktop's key symbol of a key event (its lower-case character for letters)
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

    std::unique_ptr<Impl> impl_;
    std::map<int64_t, int> fingers_;
    bool closed_ = false;
};

}  // namespace engine
