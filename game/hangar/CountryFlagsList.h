#pragma once

#include "engine/data/Resources.h"

#include <memory>
#include <string>

// The country flags by lower-case region name ("aicontrol" for computer players). No flag table exists yet, so
// every name has none.
class CountryFlagsList {
public:
    static std::shared_ptr<const engine::Sprite> GetFlag(const std::string& name);
};
