/*
 * A null object: it inherits all three interfaces that NetworkSingleton can hand out, so a lookup
 * for a placement nobody serves still yields a usable reference. It holds no state, so one shared
 * instance can stand in for several networks at once.
 */
#pragma once

#include "game/services/NetworkSingleton.h"

namespace Korvalde {

// Stands in for every network the layer has no adapter of: every query false, every action nothing.
class DummyNetwork : public NetworkSingleton,
                     public INetworkInterstitial,
                     public INetworkRewarded,
                     public INetworkNative {
public:
    void OnInitInterstitial() override {}
    void OnBeginLoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    bool IsInterstitialEnabled() const override { return false; }

    // Neither callback is kept, so neither a completion nor a close is ever reported from here.
    void OnInitRewarded(std::function<void()> /*onComplete*/, std::function<void()> /*onClose*/) override {}
    void OnBeginLoadRewarded() override {}
    bool IsRewardedReady() const override { return false; }
    void ShowRewarded() override {}
    bool IsRewardedEnabled() const override { return false; }

    void OnInitNative() override {}
    void LoadNative() override {}
    bool IsSupported() const override { return false; }
    void OnUpdateNative() override {}
    bool IsNativeLoaded() const override { return false; }
    // The returned function is empty; calling it untested would throw std::bad_function_call.
    std::function<void()> ShowNative(engine::ui::Image* /*icon*/, engine::ui::Text* /*label*/) override { return {}; }
};

}  // namespace Korvalde
