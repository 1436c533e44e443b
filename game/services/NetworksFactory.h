#pragma once

#include "game/services/AdNetwork.h"

namespace Korvalde {

class DummyNetwork;
class NetworkSingleton;

// One shared adapter per kind of network.
class NetworksFactory {
public:
    // The publisher's network, the big network, or the dummy adapter for any other.
    static NetworkSingleton& GetWrapperFor(AdNetwork network);
    static DummyNetwork& GetDummy();
};

}  // namespace Korvalde
