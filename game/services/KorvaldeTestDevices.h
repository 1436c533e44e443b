#pragma once

#include <array>
#include <string>

namespace Korvalde {

// The devices the vendor treats as test devices; a setting of the build that nothing in the game reads.
class KorvaldeTestDevices {
public:
    static const std::array<std::string, 16>& Devices();
};

}  // namespace Korvalde
