/*
 * Maps a network to its shared adapter; EngineAds, for one, falls through to the dummy.
 */
#include "game/services/NetworksFactory.h"

#include "game/services/AdmobNetwork.h"
#include "game/services/DummyNetwork.h"
#include "game/services/KorvaldeNetwork.h"

namespace Korvalde {

NetworkSingleton& NetworksFactory::GetWrapperFor(AdNetwork network) {
    // Both adapters are built on the first call, whichever network is asked for, and last until
    // the program exits, so returned references can be kept.
    static KorvaldeNetwork korvalde;
    static AdmobNetwork admob;
    switch (network) {
        case AdNetwork::KorvaldeAds:
            return korvalde;
        case AdNetwork::Admob:
            return admob;
        default:
            return GetDummy();
    }
}

DummyNetwork& NetworksFactory::GetDummy() {
    static DummyNetwork dummy;
    return dummy;
}

}  // namespace Korvalde
