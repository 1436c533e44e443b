#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hangar/bars/HungarBottomBar.h"
#include "game/hangar/bars/HungarTopBarNameField.h"
#include "game/interface/AbstractPanel.h"
#include "game/interface/AnimatedButton.h"

// The hangar's top bar, shown beside every hangar screen: back, leaderboard, settings, shop and profile buttons,
// the player's level, experience, rank, name, premium time and online mark.
class HungarTopBar : public Korvalde::UI::AbstractPanel {
public:
    HungarTopBar() = default;
    HungarTopBar(const HungarTopBar&) = default;

    engine::Ref<::HungarBottomBar> HungarBottomBar;
    engine::Ref<HungarTopBarNameField> PlayerName;
    engine::Ref<engine::ui::Image> ExpFill;
    engine::Ref<engine::ui::Text> LevelText;
    engine::Ref<engine::ui::Image> PlayerRankIcon;
    engine::Ref<AnimatedButton> BackButton;

    // The advertising placement of the interstitial before the settings.
    static constexpr const char* SettingsPlacement = "settings";

    void Show(const Korvalde::UI::ScreenArgs& args) override;
    // Back works everywhere but on the hangar's home screen, and never during the tutorial.
    void RefreshBackButton(Korvalde::UI::IScreen* screen);

    void Back();
    // The leaderboards screen comes later; until then the button does nothing.
    void Leaderboard();
    void Settings();
    void Shop();
    void PlayerInfo();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<::HungarBottomBar> _hungarBottomBar;
};
