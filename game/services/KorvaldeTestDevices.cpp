/*
 * Hands out the test device list held in the current settings, by reference.
 */
#include "game/services/KorvaldeTestDevices.h"

#include "game/core/settings/Settings.h"

namespace Korvalde {

const std::array<std::string, 16>& KorvaldeTestDevices::Devices() {
    return Content::Settings::Current().AdTestDevices;
}

}  // namespace Korvalde
