#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Korvalde {

// The publisher's advertising facade as the game sees it: every caller reaches the layer through this interface
// (KorvaldeLocator::getPlugin), never through the component behind it. The operations stand in the layer's slot
// order; only the rewarded video does real work in this build.
class IKorvalde {
public:
    virtual ~IKorvalde() = default;

    virtual bool IsInterstitialLoaded() const = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    // From a request the layer accepted until its callbacks have run.
    virtual bool IsRewardedVideoShowing() const = 0;
    virtual bool IsPersonalizedAdsEnabled() const = 0;
    virtual engine::Node* GetSceneObject() = 0;
    virtual void Init() = 0;
    virtual void DisableAds() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;
    // `onWatchCompleted` runs when the video granted its reward, `onClose` when it closed without one (skipped,
    // failed, or refused because another video of the layer still plays); either may be empty.
    virtual void ShowRewardedVideoAd(std::function<void()> onWatchCompleted, std::function<void()> onClose) = 0;
    // The action that opens the native advert shown on these widgets; none when there is no native advert.
    virtual std::function<void()> ShowNativeOn(engine::ui::Image* icon, engine::ui::Text* label) = 0;
    virtual void SendEvent(const std::string& name) = 0;
    virtual void SendEvent(const std::string& name, const std::string& p1) = 0;
    virtual void SendEvent(const std::string& name, const std::string& p1, const std::string& p2) = 0;
    virtual void SendEvent(const std::string& name, const std::string& p1, const std::string& p2,
                           const std::string& p3) = 0;
    virtual void SendEvent(const std::string& name, const std::string& p1, const std::string& p2, const std::string& p3,
                           const std::string& p4) = 0;
};

}  // namespace Korvalde
