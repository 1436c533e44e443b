#pragma once

#include "game/interface/AbstractScreen.h"

namespace Korvalde::UI {

// Example screen of the framework: opens the third screen in the second example scene.
class SecondScreen : public AbstractScreen {
public:
    static constexpr const char* NextScene = "ExampleScene2";

    void Return() override;
    void GoToNext();
    void GoBack() { OnBackPressed(); }
};

}  // namespace Korvalde::UI
