#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hangar/levelups/LevelUpWindowPage.h"

#include <cstdint>

// The level-up window's reward page: a rank that starts at the new level, and the level's reward, which showing
// the page pays (a full tank always, silver or crystals).
class LevelUpWindowRewardsField : public LevelUpWindowPage {
public:
    LevelUpWindowRewardsField() = default;
    LevelUpWindowRewardsField(const LevelUpWindowRewardsField&) = default;

    engine::Ref<engine::Node> rankObject;
    engine::Ref<engine::ui::Image> rankIcon;
    engine::Ref<engine::ui::Text> rankText;
    engine::Ref<engine::Node> rewardsObject;
    engine::Ref<engine::Node> moneyObject;
    engine::Ref<engine::ui::Text> moneyCount;
    engine::Ref<engine::Node> crystalObject;
    engine::Ref<engine::ui::Text> crystalCount;
    engine::Ref<engine::Node> fuelObject;
    engine::Ref<engine::ui::Text> fuelText;

    // Fills the page for the new level and pays its reward.
    void Init(int32_t level);
};
