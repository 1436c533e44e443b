#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <vector>

class Window;

// A fixed set of windows, closed by order or by priority. The array order is the window order.
class WindowController : public engine::Component {
public:
    std::vector<engine::Ref<Window>> windows;

    // Initialises every window with this controller, in order.
    void Init();
    bool HasActive() const;
    // Hides the last active window; false when none is active.
    bool CloseLast();
    void CloseAll();
    // Hides every active window whose priority is at least `Priority`.
    void ClosePriority(int32_t Priority);
    // Hides every active window of the lowest priority below 101; false when there is none. Windows of priority
    // 101 or more are never closed this way.
    bool CloseLastPriority();
    // The first window of exactly that type (not a subclass), or none.
    Window* GetWindowOfType(const engine::TypeInfo& type) const;
    template <class T>
    T* GetWindowOfType() const {
        return static_cast<T*>(GetWindowOfType(engine::TypeRegistry::Get<T>()));
    }
};
