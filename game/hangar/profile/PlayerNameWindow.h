#pragma once

#include "engine/core/Ref.h"
#include "game/interface/AbstractScreen.h"

#include <string>

namespace engine::ui {
class Image;
class InputField;
class Text;
}  // namespace engine::ui

class AnimatedButton;
class FlagsMenu;

// The name and flag screen. Prepared when the hangar starts, it gives a player without a name a region and a
// generated name; shown from the profile screen, it lets the player type a name and pick a country flag.
class PlayerNameWindow : public Korvalde::UI::AbstractScreen {
public:
    // Fewer characters cannot be accepted.
    static constexpr size_t MinNameLength = 3;

    PlayerNameWindow() = default;
    PlayerNameWindow(const PlayerNameWindow&);

    engine::Ref<::FlagsMenu> FlagsMenu;
    engine::Ref<engine::ui::Image> FlagImage;
    engine::Ref<engine::ui::Text> WarningText;
    engine::Ref<engine::ui::InputField> InputField;
    engine::Ref<AnimatedButton> Button;

    void Init() override;
    using AbstractScreen::Show;
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    // The back key does not close the name screen.
    void OnBackPressed() override {}

    // Stores the typed name (cleaned) and leaves: saved, and uploaded once the first-visit tutorial is done.
    void Accept();
    void ShowFlagMenu();
    // Warns and keeps the accept button off while the name is too short.
    void CheckInputLenght();
    void InputFieldClick() {}
    // Redraws the flag of the profile's region.
    void RefreshFlag();

    // Gives a profile without a region the flag of the device's language, else "ru" for a game in Russian, else
    // "us".
    static void CheckPlayerRegion();
};
