#pragma once

#include "game/services/NetworkSingleton.h"

namespace Korvalde {

// The interstitials and natives of the networks the layer has adapters for: both switched off when initialised,
// as the native part behind them is outside this build, so nothing is ever ready or loaded.
class InertNetwork : public NetworkSingleton, public INetworkInterstitial, public INetworkNative {
public:
    void OnInitInterstitial() override { interstitialEnabled = false; }
    void OnBeginLoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    bool IsInterstitialEnabled() const override { return false; }

    void OnInitNative() override { nativeEnabled = false; }
    void LoadNative() override {}
    bool IsSupported() const override { return nativeEnabled; }
    void OnUpdateNative() override {}
    bool IsNativeLoaded() const override { return false; }
    std::function<void()> ShowNative(engine::ui::Image* /*icon*/, engine::ui::Text* /*label*/) override { return {}; }

    bool interstitialEnabled = true;
    bool nativeEnabled = true;
};

}  // namespace Korvalde
