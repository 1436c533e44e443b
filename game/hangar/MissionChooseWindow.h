#pragma once

#include "game/interface/AbstractScreen.h"

// The mission choice screen of the hangar.
class MissionChooseWindow : public Korvalde::UI::AbstractScreen {
public:
    MissionChooseWindow() = default;
    MissionChooseWindow(const MissionChooseWindow&) = default;
};
