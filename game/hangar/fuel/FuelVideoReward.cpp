/*
 * Plays a rewarded video and runs the caller's callback once after it was watched. The request
 * creates a node that holds the callback; SetRewardShowed or a later OnFocus then leads to
 * Complete, which pays and destroys the node.
 */
#include "game/hangar/fuel/FuelVideoReward.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/AdvertisingService.h"

ENGINE_REGISTER_COMPONENT(FuelVideoReward)

bool FuelVideoReward::IsRewardedVideoShowing() {
    return engine::AdvertisingService::Get().IsShowing();
}

void FuelVideoReward::ShowRewardedVideo(std::function<void()> onRewarded) {
    auto* reward = engine::Node::Create("AdsRewardCrutch")->AddComponent<FuelVideoReward>();
    *reward->successCallBack = std::move(onRewarded);
    const engine::Ref<FuelVideoReward> target(reward);
    engine::AdvertisingService::Get().ShowRewardedVideo(
        Placement,
        [target](bool rewarded) {
            // The node may have gone with its scene while the video played.
            if (rewarded && target) target->SetRewardShowed();
        },
        [] { engine::Log::Info("User skip"); });
}

void FuelVideoReward::SetRewardShowed() {
    resultGained = true;
    if (engine::Application::IsFocused()) Complete();
}

void FuelVideoReward::OnFocus(bool focused) {
    if (focused && resultGained) Complete();
}

void FuelVideoReward::Complete() {
    if (actionCompleted) return;
    // Set before the callback runs, so a focus change during it cannot pay twice.
    actionCompleted = true;
    if (*successCallBack) (*successCallBack)();
    engine::Destroy(GetNode());
}
