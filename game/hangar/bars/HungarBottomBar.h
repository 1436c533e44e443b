#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/hangar/bars/HungarLeftBar.h"
#include "game/hangar/bars/HungarRightBar.h"
#include "game/interface/AbstractScreen.h"
#include "game/interface/AnimatedButton.h"

#include <cstdint>
#include <functional>
#include <vector>

// The hangar's home screen: the buttons to battle and to the shops, with badges that count new affordable things.
// The side bars belong to it and show and hide with it.
class HungarBottomBar : public Korvalde::UI::AbstractScreen {
public:
    HungarBottomBar() = default;
    HungarBottomBar(const HungarBottomBar&) = default;

    std::vector<engine::Ref<AnimatedButton>> Buttons;
    engine::Ref<engine::Node> technoWarningDelivered;
    engine::Ref<engine::Node> technoWarningAvaible;
    engine::Ref<engine::ui::Text> technoWarningAvaibleText;
    engine::Ref<engine::Node> tanksWarningAvaible;
    engine::Ref<engine::ui::Text> tanksWarningAvaibleText;
    engine::Ref<HungarRightBar> rightBar;
    engine::Ref<HungarLeftBar> leftBar;
    // A tutorial note on the bar; may be absent.
    engine::Ref<engine::Node> noteMessage;

    void Init() override;
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    void Return() override;
    void Hide(std::function<void()> onHideCallback) override;
    void InstantShow() override;
    void InstantHide() override;

    void Fight();
    void Garage();
    void Techno();
    // The leaderboards screen comes later; until then the button does nothing.
    void League();
    void Cards();
    void Camouflages();
    void Refresh() {}

    void ShowTechWarnings();
    // The technologies of the player's tank that are new, affordable and allowed at their next level.
    static int32_t CountAvaibleTechnologies();
    // The tanks not owned, not yet shown in the tank shop and affordable.
    static int32_t CountAvaibleTanks();

private:
    // The side bars take part once the hangar tutorial has let go of them.
    static bool SideBarsFree();
};
