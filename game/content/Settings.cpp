/*
 * Hands out one shared Settings object, created on first use.
 */
#include "game/content/Settings.h"

namespace Korvalde::Content {

Settings& Settings::Current() {
    static Settings settings;
    return settings;
}

}  // namespace Korvalde::Content
