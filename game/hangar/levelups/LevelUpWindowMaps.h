#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/hangar/levelups/LevelUpWindowPage.h"

#include <cstdint>

// The level-up window's page of maps (missions) that the new level unlocks.
class LevelUpWindowMaps : public LevelUpWindowPage {
public:
    LevelUpWindowMaps() = default;
    LevelUpWindowMaps(const LevelUpWindowMaps&) = default;

    engine::Ref<engine::ui::Text> headText;
    // The images of its direct children are the icon slots.
    engine::Ref<engine::Node> mapsParent;

    void Init(int32_t level);
};
