#include "game/services/KorvaldePlugin.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/AdvertisingService.h"
#include "game/services/KorvaldeAds.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(Korvalde::KorvaldePlugin)

namespace Korvalde {

void KorvaldePlugin::Awake() {
    GetNode()->SetName(KorvaldeAds::GAME_OBJECT_NAME);
}

bool KorvaldePlugin::IsRewardedVideoShowing() const {
    return *videoShowing && **videoShowing;
}

void KorvaldePlugin::ShowRewardedVideoAd(std::function<void()> onWatchCompleted, std::function<void()> onClose) {
    // A second request would reach the vendor while it still plays the first, and the shops' "already showing"
    // guards would let a double tap pay twice: it is refused as a video that closed without a reward.
    if (IsRewardedVideoShowing()) {
        engine::Log::Warning("KorvaldePlugin: a rewarded video is already showing, the request is refused");
        if (onClose) onClose();
        return;
    }
    if (!*videoShowing) *videoShowing = std::make_shared<bool>(false);
    std::shared_ptr<bool> showing = *videoShowing;
    *showing = true;
    auto onResult = [showing, onWatchCompleted = std::move(onWatchCompleted), onClose](bool rewarded) {
        *showing = false;
        const std::function<void()>& callback = rewarded ? onWatchCompleted : onClose;
        if (callback) callback();
    };
    auto onSkipped = [showing, onClose = std::move(onClose)] {
        *showing = false;
        engine::Log::Info("User skip");
        if (onClose) onClose();
    };
    engine::AdvertisingService::Get().ShowRewardedVideo(RewardedPlacement, std::move(onResult), std::move(onSkipped));
}

}  // namespace Korvalde
