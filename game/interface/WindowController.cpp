/*
 * Initialises, queries and closes a list of windows, skipping empty entries. It goes by each
 * window's active flag, which Window::Hide clears at once, so a second close call moves on to the
 * next window while the first still fades.
 */
#include "game/interface/WindowController.h"

#include "game/interface/Window.h"

#include <algorithm>
#include <optional>

ENGINE_REGISTER_COMPONENT(WindowController)

namespace {
constexpr int32_t kNeverClosedFrom = 101;
}

void WindowController::Init() {
    for (auto& window : windows)
        if (window) window->Init(this);
}

bool WindowController::HasActive() const {
    return std::any_of(windows.begin(), windows.end(), [](const auto& w) { return w && w->Active(); });
}

bool WindowController::CloseLast() {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it && (*it)->Active()) {
            (*it)->Hide();
            return true;
        }
    return false;
}

void WindowController::CloseAll() {
    for (auto& window : windows)
        if (window && window->Active()) window->Hide();
}

void WindowController::ClosePriority(int32_t Priority) {
    // The bound is inclusive and has no upper limit: 3 hides priorities 3 and 150 but leaves 2.
    for (auto& window : windows)
        if (window && window->Active() && window->Priority >= Priority) window->Hide();
}

bool WindowController::CloseLastPriority() {
    std::optional<int32_t> lowest;
    // The first pass finds the lowest priority and the second hides its windows: with 5, 2, 2 and
    // 150 active, both windows of 2 hide.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it && (*it)->Active() && (*it)->Priority < kNeverClosedFrom && (!lowest || (*it)->Priority < *lowest))
            lowest = (*it)->Priority;
    if (!lowest) return false;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it && (*it)->Active() && (*it)->Priority == *lowest) (*it)->Hide();
    return true;
}

Window* WindowController::GetWindowOfType(const engine::TypeInfo& type) const {
    // The exact type match is what makes the cast in the template overload valid.
    for (const auto& window : windows)
        if (window && window->Type().type == type.type) return window.Get();
    return nullptr;
}
