#pragma once

#include "engine/core/Component.h"
#include "engine/core/RunTimeState.h"

#include <functional>

// The fuel window's rewarded video, played through the platform's advertising service until the game's
// advertising layer takes it over: the reward is applied once, and only while the application has focus (a video
// that ends while the game is in the background pays when it comes back). The reward lives on an object of its
// own in the current scene, from the request until it pays or the scene ends.
class FuelVideoReward : public engine::Component {
public:
    FuelVideoReward() = default;
    FuelVideoReward(const FuelVideoReward&) = default;

    // The advertising layer's placement for rewarded videos.
    static constexpr const char* Placement = "REWARD_01";

    // Whether a rewarded video shows now.
    static bool IsRewardedVideoShowing();
    // Plays a rewarded video; onRewarded runs once when it was watched to the end. A skipped or failed video
    // changes nothing.
    static void ShowRewardedVideo(std::function<void()> onRewarded);

    // The video was watched to the end: pays now when the application has focus, else when it regains it.
    void SetRewardShowed();
    void OnFocus(bool focused) override;

private:
    void Complete();

    engine::RunTimeState<std::function<void()>> successCallBack;
    bool resultGained = false;
    bool actionCompleted = false;
};
