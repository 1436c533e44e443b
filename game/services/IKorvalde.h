#pragma once

#include <functional>
#include <string>

namespace Korvalde {

// The publisher's advertising facade as the game sees it: every caller reaches the layer through this interface
// (KorvaldeLocator::getPlugin), never through the component behind it.
class IKorvalde {
public:
    virtual ~IKorvalde() = default;

    // The vendor's video is shown directly, so the layer itself never has one showing.
    virtual bool IsRewardedVideoShowing() const = 0;
    virtual void Init() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    // `onWatchCompleted` runs when the video granted its reward, `onClose` when it closed without one (skipped or
    // failed); either may be empty.
    virtual void ShowRewardedVideoAd(std::function<void()> onWatchCompleted, std::function<void()> onClose) = 0;
};

}  // namespace Korvalde
