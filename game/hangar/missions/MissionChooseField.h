#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/tables/MissionData.h"

class MissionChooseWindow;

// One mission card of the mission choice screen.
class MissionChooseField : public engine::Component {
public:
    MissionChooseField() = default;
    MissionChooseField(const MissionChooseField&) = default;

    // The screen that owns the cards; set each time the list shows.
    static inline engine::Ref<MissionChooseWindow> MissionWindow;

    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Text> Name;
    engine::Ref<engine::ui::Text> PriceText;
    engine::Ref<engine::ui::Image> PriceImage;
    engine::Ref<engine::ui::Image> BlockImage;
    engine::Ref<engine::ui::Text> BlockText;
    engine::Ref<engine::Node> BonusField;
    engine::Ref<engine::ui::Text> BonusText;

    // Fills the card.
    void Show(const ::Mission& mission);
    // The card's button: a mission whose requirement is met is chosen.
    void Click();

    const ::Mission& Mission() const { return _mission; }
    bool Interactable() const { return _interactable; }

private:
    ::Mission _mission;
    bool _interactable = false;
};
