/*
 * Makes the shared settings record on first use and returns it by reference.
 */
#include "game/core/settings/Settings.h"

namespace Korvalde::Content {

Settings& Settings::Current() {
    static Settings settings;
    return settings;
}

}  // namespace Korvalde::Content
