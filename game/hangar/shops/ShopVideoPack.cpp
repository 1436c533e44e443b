/*
 * Counts watched videos per pack and grants the pack when enough have been seen. Watch hands the
 * advertising layer a callback that does the counting, so a true return means only that a video
 * was asked for.
 */
#include "game/hangar/shops/ShopVideoPack.h"

#include "engine/data/Prefs.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/services/AdsRewardCrutch.h"
#include "game/services/IKorvalde.h"
#include "game/services/KorvaldeLocator.h"

#include <utility>

int32_t ShopVideoPack::Watched(int32_t packID) {
    return engine::Prefs::Get().GetInt(CounterKey(packID), 0);
}

void ShopVideoPack::SetWatched(int32_t packID, int32_t count) {
    engine::Prefs::Get().SetInt(CounterKey(packID), count);
}

bool ShopVideoPack::Watch(const ShopWindowPurchases& pack, std::function<void(bool granted)> afterCount) {
    Korvalde::IKorvalde* plugin = Korvalde::KorvaldeLocator::getPlugin();
    if (plugin->IsRewardedVideoShowing()) return false;
    // The counter is read when the reward is applied, not now: another video of the same pack may have paid since.
    const int32_t id = pack.ID;
    const int32_t adTimes = pack.AdTimes;
    const std::string name = pack.Name;
    // The callback holds copies of the pack's fields, so it does not depend on `pack` still
    // existing when the reward comes.
    AdsRewardCrutch* crutch = AdsRewardCrutch::CreateAdsRewardCrutch([id, adTimes, name, afterCount] {
        const int32_t count = Watched(id) + 1;
        // With AdTimes 3 and 1 watched, 2 is stored; with 2 watched, the count reaches 3, the pack
        // is granted and the counter returns to 0.
        const bool granted = count >= adTimes;
        if (granted) {
            ShopWindow::PackBuyed(name);
            SetWatched(id, 0);
        } else {
            SetWatched(id, count);
        }
        if (afterCount) afterCount(granted);
    });
    plugin->ShowRewardedVideoAd(crutch->RewardShowedCallback(), nullptr);
    return true;
}
