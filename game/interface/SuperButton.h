#pragma once

#include "game/interface/AbstractPanel.h"

namespace Korvalde::UI {

// Example panel of the framework, shown beside the main menu.
class SuperButton : public AbstractPanel {};

}  // namespace Korvalde::UI
