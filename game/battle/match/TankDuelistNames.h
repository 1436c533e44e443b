#pragma once

#include "game/core/player/PlayerParams.h"

#include <memory>
#include <vector>

// The built-in bot identities: the data asset "TankDuelistNames", loaded on first use and kept for the run.
class TankDuelistNames {
public:
    // In asset order. A battle writes its bots' TankID and Level into the entries it used; they stay there until
    // the next battle overwrites them.
    std::vector<PlayerParams> FakePlayerParams;

    static TankDuelistNames& Instant();

    // The next read loads the asset again.
    static void ResetForTests();

private:
    static inline std::unique_ptr<TankDuelistNames> _instant;
};
