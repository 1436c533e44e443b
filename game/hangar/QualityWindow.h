#pragma once

#include <functional>

// The graphics quality window.
class QualityWindow {
public:
    // Makes the window if needed, remembers `onClose`, activates it and draws the rows.
    static void Show(std::function<void()> onClose);
    static void Hide();
};
