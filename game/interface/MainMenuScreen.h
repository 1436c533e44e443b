#pragma once

#include "game/interface/AbstractScreen.h"

namespace Korvalde::UI {

// Example screen of the framework: the first screen, with the panel SuperButton beside it.
class MainMenuScreen : public AbstractScreen {
public:
    void Show(const ScreenArgs& args) override;
    void Return() override;
    // Quits the application.
    void OnBackPressed() override;

    void GoToNext();
    void ShowPopup();
};

}  // namespace Korvalde::UI
