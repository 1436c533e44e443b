#pragma once

#include "game/interface/AbstractScreen.h"

namespace Korvalde::UI {

// A screen shown over the current one, which stays visible beneath it.
class AbstractPopup : public AbstractScreen {
public:
    bool IsPopup() override { return true; }
};

}  // namespace Korvalde::UI
