/*
 * Views an adapter as a placement interface, with the shared dummy as fallback so that callers
 * need no null check.
 */
#include "game/services/NetworkSingleton.h"

#include "game/services/DummyNetwork.h"
#include "game/services/NetworksFactory.h"

namespace Korvalde {

namespace {

// The interfaces are not bases of NetworkSingleton, so only a run-time cross-cast reaches them.
// Interface must be one that DummyNetwork implements, or the fallback return won't compile.
template <class Interface>
Interface& As(NetworkSingleton& adapter) {
    if (auto* served = dynamic_cast<Interface*>(&adapter)) return *served;
    return NetworksFactory::GetDummy();
}

}  // namespace

INetworkInterstitial& NetworkSingleton::GetInterstitial() {
    return As<INetworkInterstitial>(*this);
}

INetworkRewarded& NetworkSingleton::GetRewarded() {
    return As<INetworkRewarded>(*this);
}

INetworkNative& NetworkSingleton::GetNative() {
    return As<INetworkNative>(*this);
}

}  // namespace Korvalde
