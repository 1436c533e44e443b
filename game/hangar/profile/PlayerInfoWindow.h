#pragma once

#include "engine/core/Ref.h"
#include "game/interface/AbstractScreen.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class NameTextField;

// The player's own profile screen: flag, name, rank, level and experience, lifetime battle statistics and the
// current tank, with a button to the name and flag screen.
class PlayerInfoWindow : public Korvalde::UI::AbstractScreen {
public:
    PlayerInfoWindow() = default;
    PlayerInfoWindow(const PlayerInfoWindow&);

    engine::Ref<engine::ui::Image> PlayerFlag;
    engine::Ref<engine::ui::Image> RankIcon;
    engine::Ref<engine::ui::Image> TankIcon;
    engine::Ref<engine::ui::Image> ExpFill;
    engine::Ref<NameTextField> PlayerName;
    engine::Ref<engine::ui::Text> RankName;
    engine::Ref<engine::ui::Text> TankName;
    engine::Ref<engine::ui::Text> LevelText;
    engine::Ref<engine::ui::Text> ExpText;
    engine::Ref<engine::ui::Text> ExpLeft;
    engine::Ref<engine::ui::Text> Fights;
    engine::Ref<engine::ui::Text> Deaths;
    engine::Ref<engine::ui::Text> Kills;
    engine::Ref<engine::ui::Text> Wins;
    engine::Ref<engine::ui::Text> Accus;
    engine::Ref<engine::ui::Text> Effecs;

    using AbstractScreen::Show;
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    // The button: the name and flag screen.
    void ShowNameChangeWindow();
};
