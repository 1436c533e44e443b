/*
 * Logs its first argument as text when shown, and opens the main menu screen with NextScene when
 * told to go on.
 */
#include "game/interface/ForthScreen.h"

#include "engine/core/Log.h"
#include "game/interface/MainMenuScreen.h"
#include "game/interface/ScreenController.h"

#include <cstdint>
#include <string>

ENGINE_REGISTER_COMPONENT(Korvalde::UI::ForthScreen)

namespace Korvalde::UI {

namespace {

// An argument as text, for the kinds of argument the screens are opened with.
std::string ArgumentText(const std::any& arg) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. It matches exact
    // types only, so an unsigned int or a double ends as empty text.
    if (const auto* s = std::any_cast<std::string>(&arg)) return *s;
    // A null C string becomes empty text, as building a std::string from it is not allowed.
    if (const auto* s = std::any_cast<const char*>(&arg)) return *s ? *s : "";
    if (const auto* i = std::any_cast<int32_t>(&arg)) return std::to_string(*i);
    if (const auto* i = std::any_cast<int64_t>(&arg)) return std::to_string(*i);
    if (const auto* b = std::any_cast<bool>(&arg)) return *b ? "True" : "False";
    return {};
}

}  // namespace

void ForthScreen::Show(const ScreenArgs& args) {
    AbstractScreen::Show(args);
    if (args.empty())
        engine::Log::Info("ForthScreen says nothing!");
    else
        engine::Log::Info("ForthScreen says: " + ArgumentText(args.front()));
}

void ForthScreen::Return() {
    AbstractScreen::Return();
    // Coming back passes no arguments, so the log says "nothing" even if the screen was first
    // opened with one.
    Show(ScreenArgs{});
}

void ForthScreen::GoToNext() {
    ScreenController::Show<MainMenuScreen>({}, NextScene);
}

}  // namespace Korvalde::UI
