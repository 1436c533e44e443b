#pragma once

#include "game/services/InertNetwork.h"

#include <string>

namespace Korvalde {

// The big network's adapter. Its interstitials and natives are switched off when initialised; its rewarded video
// is enabled but dormant: no rewarded adapter name is ever set, so no video of it grants.
class AdmobNetwork : public InertNetwork, public INetworkRewarded {
public:
    static constexpr const char* TypeName = "AdmobNetwork";

    void OnInitRewarded(std::function<void()> onComplete, std::function<void()> onClose) override;
    void OnBeginLoadRewarded() override {}
    bool IsRewardedReady() const override { return true; }
    void ShowRewarded() override { OnRewarded(); }
    bool IsRewardedEnabled() const override { return rewardedEnabled; }

    // The network's events.
    void OnRewarded();
    void OnRewardedClosed();
    void OnInterstitialLoaded();
    void OnInterstitialFailedToLoad();
    void OnRewardedLoaded();
    void OnRewardedFailedToLoad();

    // The mediated network that served the current video; "adcolony" reports its reward only on close.
    std::string rewardedAdapterName;
    bool rewardedEnabled = false;

private:
    void Collect();

    std::function<void()> onComplete_;
    std::function<void()> onClose_;
};

}  // namespace Korvalde
