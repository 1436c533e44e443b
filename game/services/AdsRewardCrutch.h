#pragma once

#include "engine/core/Component.h"
#include "engine/core/RunTimeState.h"

#include <functional>

// Applies the reward of a rewarded video once, and only while the application has focus: a video that grants
// while the game is still in the background pays when the game comes back. It lives on an object of its own in
// the current scene, from the video request until it pays or the scene ends.
class AdsRewardCrutch : public engine::Component {
public:
    // A new object "AdsRewardCrutch" in the current scene holding the callback.
    static AdsRewardCrutch* CreateAdsRewardCrutch(std::function<void()> successCallBack);

    // The video was watched to the end: pays now when the application has focus, else when it regains it.
    void SetAdsRewardShowed();
    // SetAdsRewardShowed of this crutch as a video's completion callback; nothing once the crutch is gone.
    std::function<void()> RewardShowedCallback();

    void OnFocus(bool focused) override;

    bool ActionCompleted() const { return actionCompleted; }
    bool ResultGained() const { return resultGained; }

private:
    void RunAction();

    engine::RunTimeState<std::function<void()>> successCallBack;
    bool actionCompleted = false;
    bool resultGained = false;
};
