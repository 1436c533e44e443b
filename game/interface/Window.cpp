/*
 * Fades a window through its canvas group's alpha. Show and Hide change the active flag at once,
 * stop the opposite fade and start their own, so a window still fading out already counts as
 * inactive. The node is switched off only when the fade-out ends.
 */
#include "game/interface/Window.h"

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "game/interface/WindowController.h"

ENGINE_REGISTER_COMPONENT(Window)

Window::Window(const Window&) = default;

engine::ui::CanvasGroup& Window::Group() {
    // A window may be shown without Init (the tutorials' hand message is); it then finds or adds its control here.
    if (!myCanvasGroup) {
        engine::ui::CanvasGroup* group = GetNode()->GetComponent<engine::ui::CanvasGroup>();
        myCanvasGroup.Reset(group ? group : GetNode()->AddComponent<engine::ui::CanvasGroup>());
    }
    return *myCanvasGroup;
}

void Window::Init(WindowController* windowController) {
    _windowController->Reset(windowController);
    // Dropped so that Group looks the control up afresh on this node.
    myCanvasGroup.Reset();
    engine::ui::CanvasGroup& group = Group();
    _active = false;
    group.SetAlpha(0.0f);
    StopAllRoutines();
    GetNode()->SetActive(false);
}

void Window::Show() {
    _active = true;
    GetNode()->SetActive(true);
    StopRoutine(*_fadeOut);
    _fadeIn = StartRoutine(FadeIn());
    if (*OnShow) (*OnShow)();
}

void Window::Hide() {
    _active = false;
    if (*OnHide) (*OnHide)();
    StopRoutine(*_fadeIn);
    // In an inactive tree no fade is started, and the hide ends with the flag and the callback.
    if (GetNode()->ActiveInHierarchy()) _fadeOut = StartRoutine(FadeOut());
}

void Window::ShowInstant() {
    Show();
    // The fade-in that Show started finds full alpha at its next check and raises OnShowed.
    Group().SetAlpha(1.0f);
}

engine::Routine Window::FadeIn() {
    while (Group().Alpha() < 1.0f) {
        Group().SetAlpha(Group().Alpha() + _SHOWSPEED);
        co_await engine::NextPhysicsStep();
    }
    if (*OnShowed) (*OnShowed)();
}

engine::Routine Window::FadeOut() {
    while (Group().Alpha() > 0.0f) {
        // From full alpha this takes 17 steps, the last one going just past 0.
        Group().SetAlpha(Group().Alpha() - _HIDESPEED);
        co_await engine::NextPhysicsStep();
    }
    GetNode()->SetActive(false);
}
