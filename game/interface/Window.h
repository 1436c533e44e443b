#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"

#include <cstdint>
#include <functional>

namespace engine::ui {
class CanvasGroup;
}

class WindowController;

// A window that fades its whole content in and out by fixed steps per physics step, so its fades wait while game
// time stands still.
class Window : public engine::Component {
public:
    Window() = default;
    Window(const Window&);

    // Raised when a show starts, when a hide starts, and when the fade-in reaches full alpha. Set by code, so a
    // copy starts without them.
    engine::RunTimeState<std::function<void()>> OnShow;
    engine::RunTimeState<std::function<void()>> OnHide;
    engine::RunTimeState<std::function<void()>> OnShowed;
    engine::Ref<engine::ui::CanvasGroup> myCanvasGroup;
    int32_t Priority = 0;

    // Alpha added per physics step while fading in, and taken while fading out.
    static constexpr float _SHOWSPEED = 0.04f;
    static constexpr float _HIDESPEED = 0.06f;

    // Hidden at once: transparent, switched off, nothing running.
    virtual void Init(WindowController* windowController);
    virtual void Show();
    virtual void Hide();
    // Shows with the alpha at 1 at once.
    virtual void ShowInstant();

    bool Active() const { return _active; }

private:
    engine::ui::CanvasGroup& Group();
    engine::Routine FadeIn();
    engine::Routine FadeOut();

    bool _active = false;
    engine::RunTimeState<engine::Ref<WindowController>> _windowController;
    engine::RunTimeState<engine::RoutineHandle> _fadeIn;
    engine::RunTimeState<engine::RoutineHandle> _fadeOut;
};
