#include "game/services/KorvaldePlugin.h"

#include "engine/core/Log.h"
#include "engine/platform/AdvertisingService.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(Korvalde::KorvaldePlugin)

namespace Korvalde {

void KorvaldePlugin::ShowRewardedVideoAd(std::function<void()> onWatchCompleted, std::function<void()> onClose) {
    // The layer keeps nothing of the video: the callbacks carry the caller's state.
    auto onResult = [onWatchCompleted, onClose](bool rewarded) {
        const std::function<void()>& callback = rewarded ? onWatchCompleted : onClose;
        if (callback) callback();
    };
    auto onSkipped = [onClose = std::move(onClose)] {
        engine::Log::Info("User skip");
        if (onClose) onClose();
    };
    engine::AdvertisingService::Get().ShowRewardedVideo(RewardedPlacement, std::move(onResult), std::move(onSkipped));
}

}  // namespace Korvalde
