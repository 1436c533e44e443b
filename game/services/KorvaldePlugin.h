#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/services/IKorvalde.h"
#include "game/services/KorvaldeAds.h"
#include "game/services/KorvaldeBannerWrapper.h"

#include <functional>
#include <memory>
#include <string>

namespace Korvalde {

// The advertising layer's scene component. Only the rewarded video does real work: it plays the vendor's video
// (the engine's advertising service) and keeps track of it while it plays; every other operation answers a fixed
// value or does nothing in this build.
class KorvaldePlugin : public engine::Component, public IKorvalde {
public:
    // The vendor's placement of every rewarded video the layer plays.
    static constexpr const char* RewardedPlacement = "REWARD_01";

    // ---- settings ----
    bool isPersonalizedEnabled = true;
    bool initOnCreate = true;
    bool startAnalytics = true;
    bool ShowBannerAtLoad = true;
    float InterstitialMinimalDelay = 5.0f;
    int NativeMinimalShowRate = 20;
    bool ShowKorvaldeAdsWithoutDelay = false;

    // The places of the wrappers and the bridge; they stay empty in this build.
    engine::Ref<engine::Component> interstitialWrapper;
    engine::Ref<KorvaldeBannerWrapper> bannerWrapper;
    engine::Ref<engine::Component> rewardedWrapper;
    engine::Ref<engine::Component> nativeWrapper;
    engine::Ref<KorvaldeAds> korvaldeAds;
    bool inited = false;
    bool preInited = false;
    float lastInterstitialTime = 0.0f;

    // The native part of the layer addresses its messages by the object's name.
    void Awake() override;

    bool IsInterstitialLoaded() const override { return false; }
    bool IsRewardedVideoLoaded() const override { return false; }
    bool IsRewardedVideoShowing() const override;
    bool IsPersonalizedAdsEnabled() const override { return isPersonalizedEnabled; }
    engine::Node* GetSceneObject() override { return GetNode(); }
    void Init() override {}
    void DisableAds() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override {}
    void ShowRewardedVideoAd(std::function<void()> onWatchCompleted, std::function<void()> onClose) override;
    std::function<void()> ShowNativeOn(engine::ui::Image* /*icon*/, engine::ui::Text* /*label*/) override { return {}; }
    void SendEvent(const std::string& /*name*/) override {}
    void SendEvent(const std::string& /*name*/, const std::string& /*p1*/) override {}
    void SendEvent(const std::string& /*name*/, const std::string& /*p1*/, const std::string& /*p2*/) override {}
    void SendEvent(const std::string& /*name*/, const std::string& /*p1*/, const std::string& /*p2*/,
                   const std::string& /*p3*/) override {}
    void SendEvent(const std::string& /*name*/, const std::string& /*p1*/, const std::string& /*p2*/,
                   const std::string& /*p3*/, const std::string& /*p4*/) override {}

private:
    // Shared with the vendor's callbacks, which may arrive after this component has gone with its scene.
    engine::RunTimeState<std::shared_ptr<bool>> videoShowing;
};

}  // namespace Korvalde
