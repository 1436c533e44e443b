/*
 * Turns a network into a set of per-placement flags and tells whether at least one is on.
 */
#include "game/services/NetworkSettings.h"

#include <algorithm>

namespace Korvalde {

NetworkSettings::NetworkSettings(AdNetwork network) {
    // The flags start false, so a case names only what it switches on: Admob leaves Rewarded and
    // Native off, yet IsEnabled is true.
    switch (network) {
        case AdNetwork::KorvaldeAds:
            SetPlacement(AdPlacement::Interstitial, true);
            SetPlacement(AdPlacement::Native, true);
            break;
        case AdNetwork::EngineAds:
            SetPlacement(AdPlacement::Rewarded, true);
            break;
        case AdNetwork::Admob:
            SetPlacement(AdPlacement::Interstitial, true);
            SetPlacement(AdPlacement::Banner, true);
            break;
        // An unlisted network equals Empty().
        default:
            break;
    }
}

const NetworkSettings& NetworkSettings::Empty() {
    static const NetworkSettings empty;
    return empty;
}

bool NetworkSettings::IsEnabled() const {
    return std::ranges::any_of(enabled_, [](bool on) { return on; });
}

}  // namespace Korvalde
