/*
 * Joins two random resource lines and a number into one name; if both resources are missing, the
 * number alone remains.
 */
#include "game/hangar/profile/NameGenerator.h"

#include "engine/core/Random.h"
#include "engine/text/NumberFormat.h"
#include "game/shared/ResourceLines.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// One line of the resource, each equally likely; nothing for a missing resource.
std::string RandomLine(const char* resource) {
    const std::vector<std::string> lines = ResourceLines::Lines(resource);
    if (lines.empty()) return {};
    return lines[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lines.size())))];
}

}  // namespace

std::string NameGenerator::GetName() {
    std::string name = RandomLine(FirstNamesResource);
    name += RandomLine(SecondNamesResource);
    const int32_t n = engine::Random::Range(0, 100);
    // Either form is about equally likely: 7 becomes "07" or, as 7 + 1919, "1926".
    name += engine::Random::Value() > 0.5f ? engine::text::FormatNumber(n, "00")
                                           : engine::text::FormatNumber(n + 1919, "0000");
    // Control characters carried over from the resource lines would otherwise end up inside the
    // name.
    std::erase_if(name, [](char c) { return c == '\r' || c == '\t' || c == '\n'; });
    return name;
}
