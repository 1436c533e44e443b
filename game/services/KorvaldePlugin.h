#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Korvalde {

// The advertising layer's entry point. Only the start-up's operations and the interstitial exist so far; they do
// nothing here.
class KorvaldePlugin : public engine::Component {
public:
    void Init() {}
    void HideBanner() {}
    void ShowInterstitial(const std::string& /*placement*/) {}
};

}  // namespace Korvalde
