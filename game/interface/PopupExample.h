#pragma once

#include "game/interface/AbstractPopup.h"

namespace Korvalde::UI {

// Example popup of the framework.
class PopupExample : public AbstractPopup {
public:
    void Close();
    void GoNext();
};

}  // namespace Korvalde::UI
