#pragma once

#include "game/services/NetworkInterfaces.h"

namespace Korvalde {

// The base of every network adapter; one adapter per network, shared (NetworksFactory).
class NetworkSingleton {
public:
    virtual ~NetworkSingleton() = default;

    // The adapter as that placement's interface, or the dummy adapter when it does not serve the placement.
    INetworkInterstitial& GetInterstitial();
    INetworkRewarded& GetRewarded();
    INetworkNative& GetNative();
};

}  // namespace Korvalde
