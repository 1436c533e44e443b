/*
 * Shows itself again with empty arguments when it is returned to, and opens the third screen in
 * the scene NextScene names.
 */
#include "game/interface/SecondScreen.h"

#include "game/interface/ScreenController.h"
#include "game/interface/ThirdScreen.h"

ENGINE_REGISTER_COMPONENT(Korvalde::UI::SecondScreen)

namespace Korvalde::UI {

void SecondScreen::Return() {
    AbstractScreen::Return();
    Show(ScreenArgs{});
}

void SecondScreen::GoToNext() {
    ScreenController::Show<ThirdScreen>({}, NextScene);
}

}  // namespace Korvalde::UI
