#pragma once

#include "game/core/player/PlayerParams.h"

#include <memory>
#include <vector>

// The built-in bot identities: the data asset "TankDuelistNames", loaded on first use and kept for the run.
class TankDuelistNames {
public:
    std::vector<PlayerParams> FakePlayerParams;

    static TankDuelistNames& Instant();
};
