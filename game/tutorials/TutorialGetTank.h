#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interface/BasePopup.h"
#include "game/interface/ElementAnimator.h"

// The popup that hands the player a new tank at the end of the hangar tutorial: the tank with its class, then, at
// the next press, the news that it is the player's, and at the press after that it closes.
class TutorialGetTank : public engine::Component {
public:
    std::function<void()> OnStartHide;

    // ---- set in the scene data ----
    engine::Ref<engine::ui::Image> tankIcon;
    engine::Ref<engine::ui::Text> tankName;
    engine::Ref<BasePopup> tankBought;
    engine::Ref<ElementAnimator> tankClass;

    engine::Ref<BasePopup> animator;
    bool initialized = false;

    // Once: prepares the popup and its two panels, all hidden.
    void Init();
    void Show(std::shared_ptr<const engine::Sprite> icon, const std::string& name);
    // The press area: first the received-tank panel, then the popup closes.
    void NextStep();
    void Hide();

    bool BoughtShown() const { return _boughtShown; }

private:
    bool _boughtShown = false;
};
