#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hangar/levelups/LevelUpWindowPage.h"

#include <cstdint>

// The level-up window's page of tanks that the new level unlocks.
class LevelUpWindowTanks : public LevelUpWindowPage {
public:
    LevelUpWindowTanks() = default;
    LevelUpWindowTanks(const LevelUpWindowTanks&) = default;

    engine::Ref<engine::ui::Text> headText;
    // The class of the first tank unlocked.
    engine::Ref<engine::ui::Image> classIcon;
    // Its images are the icon slots.
    engine::Ref<engine::Node> tanksParent;

    void Init(int32_t level);
};
