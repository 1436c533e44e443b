/*
 * Offers two ways on from the popup, back or to the second screen, both through ScreenController's
 * static calls.
 */
#include "game/interface/PopupExample.h"

#include "game/interface/ScreenController.h"
#include "game/interface/SecondScreen.h"

ENGINE_REGISTER_COMPONENT(Korvalde::UI::PopupExample)

namespace Korvalde::UI {

void PopupExample::Close() {
    ScreenController::GoBack();
}

void PopupExample::GoNext() {
    ScreenController::Show<SecondScreen>();
}

}  // namespace Korvalde::UI
