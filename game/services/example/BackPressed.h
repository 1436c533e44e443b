#pragma once

#include "engine/core/Component.h"

namespace Korvalde::Example {

// The advertising demo scenes' way back: the back key reloads the first demo scene.
class BackPressed : public engine::Component {
public:
    static constexpr const char* DemoScene = "KorvaldeAdsTestScene";
    void Update() override;
};

}  // namespace Korvalde::Example
