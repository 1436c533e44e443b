#pragma once

#include "game/interface/AbstractScreen.h"

namespace Korvalde::UI {

// Example screen of the framework: opens the fourth screen with one argument.
class ThirdScreen : public AbstractScreen {
public:
    static constexpr const char* NextArgument = "This is argument!";

    void Return() override;
    void GoToNext();
    void GoBack() { OnBackPressed(); }
};

}  // namespace Korvalde::UI
