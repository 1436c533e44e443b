#pragma once

#include "game/services/AdNetwork.h"

#include <array>

namespace Korvalde {

// Which placements a network serves.
class NetworkSettings {
public:
    // All off.
    NetworkSettings() = default;
    // The placements the network is set up for: the publisher's own network interstitials and natives, the
    // engine's network rewarded videos, the other big network interstitials and banners; any other none.
    explicit NetworkSettings(AdNetwork network);

    // One shared all-off instance.
    static const NetworkSettings& Empty();

    bool IsEnabledForPlacement(AdPlacement placement) const { return enabled_[Index(placement)]; }
    bool IsEnabled() const;
    void SetPlacement(AdPlacement placement, bool enabled) { enabled_[Index(placement)] = enabled; }

private:
    static constexpr int Index(AdPlacement placement) { return static_cast<int>(placement); }
    std::array<bool, 4> enabled_{};
};

}  // namespace Korvalde
