/*
 * Turns the events of a rewarded video into the reward and close callbacks stored by
 * OnInitRewarded. The adapter name decides which event pays: the late adapter pays on close, other
 * named adapters on the reward event. Loading events are only logged.
 */
#include "game/services/AdmobNetwork.h"

#include "engine/core/Log.h"

#include <utility>

namespace Korvalde {

namespace {
constexpr const char* LateRewardAdapter = "adcolony";
}

void AdmobNetwork::OnInitRewarded(std::function<void()> onComplete, std::function<void()> onClose) {
    onComplete_ = std::move(onComplete);
    onClose_ = std::move(onClose);
    rewardedEnabled = true;
}

void AdmobNetwork::Collect() {
    engine::Log::Info(std::string(TypeName) + " reward collected");
    // Cleared before the callback runs, so a repeated reward or close event for the same video
    // pays nothing more.
    rewardedAdapterName.clear();
    if (onComplete_) onComplete_();
}

void AdmobNetwork::OnRewarded() {
    if (!rewardedAdapterName.empty() && rewardedAdapterName != LateRewardAdapter) Collect();
}

void AdmobNetwork::OnRewardedClosed() {
    engine::Log::Info(std::string(TypeName) + " reward closed");
    // Pays before the close callback, which therefore runs after the reward is granted.
    if (rewardedAdapterName == LateRewardAdapter) Collect();
    if (onClose_) onClose_();
}

void AdmobNetwork::OnInterstitialLoaded() {
    engine::Log::Info(std::string(TypeName) + " interstitial loaded");
}

void AdmobNetwork::OnInterstitialFailedToLoad() {
    engine::Log::Info(std::string(TypeName) + " interstitial failed to load");
}

void AdmobNetwork::OnRewardedLoaded() {
    engine::Log::Info(std::string(TypeName) + " rewarded ads loaded");
}

void AdmobNetwork::OnRewardedFailedToLoad() {
    engine::Log::Info(std::string(TypeName) + " rewarded ads failed to load");
}

}  // namespace Korvalde
