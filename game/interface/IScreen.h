#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Korvalde::UI {

// The arguments a screen is opened with; empty when it is opened without any.
using ScreenArgs = std::vector<std::any>;

// What the screen navigation asks of a screen. A screen is a component; its kind (IsPopup, IsPanel) never changes.
class IScreen {
public:
    virtual ~IScreen() = default;

    virtual void Init() = 0;
    virtual void Show(const ScreenArgs& args) = 0;
    // Visible again because the screen above it closed.
    virtual void Return() = 0;
    // Hides the screen and calls the callback once, at once or when the hide animation ends.
    virtual void Hide(std::function<void()> onHideCallback) = 0;
    virtual void Hide() = 0;
    virtual void OnBackPressed() = 0;
    virtual void InstantShow() = 0;
    virtual void InstantHide() = 0;
    virtual std::string GetSceneName() = 0;
    virtual bool IsPopup() = 0;
    virtual bool IsPanel() = 0;
};

}  // namespace Korvalde::UI
