/*
 * Opens the side panel with each showing of the menu, and sends the button actions on to
 * ScreenController.
 */
#include "game/interface/MainMenuScreen.h"

#include "engine/core/Application.h"
#include "game/interface/PopupExample.h"
#include "game/interface/ScreenController.h"
#include "game/interface/SecondScreen.h"
#include "game/interface/SuperButton.h"

ENGINE_REGISTER_COMPONENT(Korvalde::UI::MainMenuScreen)

namespace Korvalde::UI {

void MainMenuScreen::Show(const ScreenArgs& args) {
    AbstractScreen::Show(args);
    ScreenController::Show<SuperButton>();
}

void MainMenuScreen::Return() {
    AbstractScreen::Return();
    // Coming back counts as a fresh showing with empty arguments, so the panel is requested again
    // here too.
    Show(ScreenArgs{});
}

void MainMenuScreen::OnBackPressed() {
    engine::Application::Quit();
}

void MainMenuScreen::GoToNext() {
    ScreenController::Show<SecondScreen>();
}

void MainMenuScreen::ShowPopup() {
    ScreenController::Show<PopupExample>();
}

}  // namespace Korvalde::UI
