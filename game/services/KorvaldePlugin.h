#pragma once

#include "engine/core/Component.h"

namespace Korvalde {

// The advertising layer's entry point. Only the start-up's operations exist so far; both do nothing here.
class KorvaldePlugin : public engine::Component {
public:
    void Init() {}
    void HideBanner() {}
};

}  // namespace Korvalde
