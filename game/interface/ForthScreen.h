#pragma once

#include "game/interface/AbstractScreen.h"

namespace Korvalde::UI {

// Example screen of the framework: tells its first argument and leads back to the main menu's scene.
class ForthScreen : public AbstractScreen {
public:
    static constexpr const char* NextScene = "ExampleScene";

    void Show(const ScreenArgs& args) override;
    void Return() override;
    void GoToNext();
    void GoBack() { OnBackPressed(); }
};

}  // namespace Korvalde::UI
