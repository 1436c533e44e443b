#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/hangar/levelups/LevelUpWindowPage.h"

#include <cstdint>
#include <string>

// The level-up window's page of technology levels that the new level unlocks, for the first tank class that has any.
class LevelUpWindowTechnologies : public LevelUpWindowPage {
public:
    LevelUpWindowTechnologies() = default;
    LevelUpWindowTechnologies(const LevelUpWindowTechnologies&) = default;

    engine::Ref<engine::ui::Text> headText;
    // Its images are the icon slots.
    engine::Ref<engine::Node> iconsParent;

    void Init(int32_t level);
    // The mark of a tank class in the page's title: "III", "II", "I" for classes 0 to 2.
    static std::string ClassMark(int32_t tankClass);
};
