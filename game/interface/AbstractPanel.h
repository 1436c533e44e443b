#pragma once

#include "game/interface/AbstractScreen.h"

namespace Korvalde::UI {

// A screen shown beside whatever is current; never stacked, and current only when nothing else is.
class AbstractPanel : public AbstractScreen {
public:
    bool IsPanel() override { return true; }
};

}  // namespace Korvalde::UI
