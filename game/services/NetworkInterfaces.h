/*
 * The abstract contracts between the advertising layer and its networks, split by placement. An
 * adapter inherits just the interfaces it serves; NetworkSingleton discovers them with a
 * dynamic_cast and puts the dummy adapter in for a missing one.
 */
#pragma once

#include <functional>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Korvalde {

// What an advertising network adapter can serve, one interface per placement.
class INetworkInterstitial {
public:
    virtual ~INetworkInterstitial() = default;
    virtual void OnInitInterstitial() = 0;
    virtual void OnBeginLoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsInterstitialEnabled() const = 0;
};

class INetworkRewarded {
public:
    virtual ~INetworkRewarded() = default;
    // The callbacks are handed over here and not to ShowRewarded, so an adapter that reports
    // results has to keep them.
    virtual void OnInitRewarded(std::function<void()> onComplete, std::function<void()> onClose) = 0;
    virtual void OnBeginLoadRewarded() = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual void ShowRewarded() = 0;
    virtual bool IsRewardedEnabled() const = 0;
};

class INetworkNative {
public:
    virtual ~INetworkNative() = default;
    virtual void OnInitNative() = 0;
    virtual void LoadNative() = 0;
    // The answer may change: InertNetwork says true until OnInitNative has run, then false.
    virtual bool IsSupported() const = 0;
    virtual void OnUpdateNative() = 0;
    virtual bool IsNativeLoaded() const = 0;
    // The returned action may be empty, as it is from the dummy and inert adapters, so test it
    // before calling.
    virtual std::function<void()> ShowNative(engine::ui::Image* icon, engine::ui::Text* label) = 0;
};

// No network implements banners.
class INetworkBanner {
public:
    virtual ~INetworkBanner() = default;
    virtual void OnInitBanner() = 0;
    virtual void OnLoadBanner() = 0;
    virtual void OnHideBanner() = 0;
    virtual bool IsBannerEnabled() const = 0;
};

}  // namespace Korvalde
