#pragma once

#include "game/interface/AbstractPanel.h"

// A bar of the hangar, a panel of the screen framework.
class HungarBottomBar : public Korvalde::UI::AbstractPanel {
public:
    HungarBottomBar() = default;
    HungarBottomBar(const HungarBottomBar&) = default;
};
