#pragma once

#include <cstdint>
#include <string>

namespace Korvalde::Purchasing {

// What a product pays into one currency kind.
struct Reward {
    // The type name of a registered currency kind.
    std::string RewardCurrency;
    int64_t Amount = 0;
};

}  // namespace Korvalde::Purchasing
