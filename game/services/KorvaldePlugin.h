#pragma once

#include "engine/core/Component.h"
#include "game/services/IKorvalde.h"

#include <functional>
#include <string>

namespace Korvalde {

// The advertising layer's scene component. Only the rewarded video does real work: it plays the vendor's video
// (the engine's advertising service); the start-up's operations and the interstitial do nothing here.
class KorvaldePlugin : public engine::Component, public IKorvalde {
public:
    // The vendor's placement of every rewarded video the layer plays.
    static constexpr const char* RewardedPlacement = "REWARD_01";

    bool IsRewardedVideoShowing() const override { return false; }
    void Init() override {}
    void HideBanner() override {}
    void ShowInterstitial(const std::string& /*placement*/) override {}
    void ShowRewardedVideoAd(std::function<void()> onWatchCompleted, std::function<void()> onClose) override;
};

}  // namespace Korvalde
