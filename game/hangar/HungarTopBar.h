#pragma once

#include "game/interface/AbstractPanel.h"

// A bar of the hangar, a panel of the screen framework.
class HungarTopBar : public Korvalde::UI::AbstractPanel {
public:
    HungarTopBar() = default;
    HungarTopBar(const HungarTopBar&) = default;
};
