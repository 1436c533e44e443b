/*
 * Opens the fourth screen with one string argument, and shows itself again with empty arguments
 * when it is returned to.
 */
#include "game/interface/ThirdScreen.h"

#include "game/interface/ForthScreen.h"
#include "game/interface/ScreenController.h"

#include <string>

ENGINE_REGISTER_COMPONENT(Korvalde::UI::ThirdScreen)

namespace Korvalde::UI {

void ThirdScreen::Return() {
    AbstractScreen::Return();
    Show(ScreenArgs{});
}

void ThirdScreen::GoToNext() {
    ScreenController::Show<ForthScreen>({std::string(NextArgument)});
}

}  // namespace Korvalde::UI
