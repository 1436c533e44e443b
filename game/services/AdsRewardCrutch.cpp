/*
 * Holds a reward callback on a node of its own until the application has focus. A reward reported
 * with focus runs it at once, otherwise the next gain of focus does, and the node is then
 * destroyed.
 */
#include "game/services/AdsRewardCrutch.h"

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(AdsRewardCrutch)

AdsRewardCrutch* AdsRewardCrutch::CreateAdsRewardCrutch(std::function<void()> successCallBack) {
    auto* crutch = engine::Node::Create("AdsRewardCrutch")->AddComponent<AdsRewardCrutch>();
    *crutch->successCallBack = std::move(successCallBack);
    return crutch;
}

void AdsRewardCrutch::SetAdsRewardShowed() {
    resultGained = true;
    if (engine::Application::IsFocused()) RunAction();
}

std::function<void()> AdsRewardCrutch::RewardShowedCallback() {
    // A late report finds the reference empty and does nothing.
    return [self = engine::Ref<AdsRewardCrutch>(this)] {
        if (AdsRewardCrutch* crutch = self.Get()) crutch->SetAdsRewardShowed();
    };
}

void AdsRewardCrutch::OnFocus(bool focused) {
    if (focused && resultGained) RunAction();
}

void AdsRewardCrutch::RunAction() {
    if (actionCompleted) return;
    // Set before the callback, so a report or focus event arriving during it cannot run it twice.
    actionCompleted = true;
    if (*successCallBack) (*successCallBack)();
    engine::Destroy(GetNode());
}
