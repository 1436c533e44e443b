/*
 * Answers each flag lookup with null, whatever the name.
 */
#include "game/hangar/CountryFlagsList.h"

std::shared_ptr<const engine::Sprite> CountryFlagsList::GetFlag(const std::string& /*name*/) {
    return nullptr;
}
