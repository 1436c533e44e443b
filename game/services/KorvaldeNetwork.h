#pragma once

#include "game/services/InertNetwork.h"

namespace Korvalde {

// The publisher's own network: interstitials and natives only.
class KorvaldeNetwork : public InertNetwork {};

}  // namespace Korvalde
