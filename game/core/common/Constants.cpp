/*
 * Hands out settings strings by reference and keeps the experience curve in two shared static
 * tables, per-level needs and running totals. The lookups clamp negative levels to 0 and call
 * EnsureLevel first, which rebuilds both tables from level 0 when they are too short.
 */
#include "game/core/common/Constants.h"

#include "game/core/settings/Settings.h"

#include <cmath>

const std::string& Constants::TIME_SERVER_ADRESS() {
    return Korvalde::Content::Settings::Current().TimeServerAddress;
}

const std::string& Constants::D_KEY() {
    return Korvalde::Content::Settings::Current().StoreKey;
}

const std::string& Constants::C_KEY() {
    return Korvalde::Content::Settings::Current().C_Key;
}

void Constants::CalcExpToLevel() {
    // Single precision throughout: the rows of the curve are the float results, not the exact ones.
    float factor = 1.0f;
    float total = 0.0f;
    for (size_t n = 0; n < expToLevelMass.size(); ++n) {
        float need = 0.0f;
        if (n == 2) {
            need = 500.0f;
        } else if (n == 3) {
            need = 3000.0f;
        } else if (n >= 4) {
            // Needs run 0, 0, 500, 3000, 4000, 5100: row 4 adds 1000 to row 3, row 5 adds 1100 to
            // row 4.
            const float step = factor * 1000.0f;
            need = step + expToLevelMass[n - 1];
            factor = factor * 1.1f;
        }
        expToLevelMass[n] = need;
        total = total + need;
        allExpToLevelMass[n] = total;
    }
}

void Constants::EnsureLevel(int32_t level) {
    if (!expToLevelMass.empty() && static_cast<size_t>(level) < expToLevelMass.size()) return;
    // The spare row beyond the requested level lets LevelToExp's walk rebuild only at every second
    // level.
    const size_t length = static_cast<size_t>(level) + 2;
    expToLevelMass.assign(length, 0.0f);
    allExpToLevelMass.assign(length, 0.0f);
    CalcExpToLevel();
}

float Constants::ExpToLevel(int32_t level) {
    if (level < 0) level = 0;
    EnsureLevel(level);
    return expToLevelMass[static_cast<size_t>(level)];
}

float Constants::AllExpToLevel(int32_t level) {
    if (level < 0) level = 0;
    EnsureLevel(level);
    return allExpToLevelMass[static_cast<size_t>(level)];
}

int32_t Constants::LevelToExp(float exp) {
    if (expToLevelMass.empty()) EnsureLevel(0);
    // NaN fails both comparisons and gives 0.
    if (!(exp >= 0.0f)) return exp < 0.0f ? -1 : 0;
    int32_t level = 0;
    // The totals grow without bound, so every finite amount stops the walk; an infinite one stops where the
    // float totals overflow.
    while (true) {
        // For 600 the totals 0 and 500 are passed and 3500 stops the walk, giving level 2.
        const float next = AllExpToLevel(level + 1);
        if (std::isinf(next) || next > exp) break;
        ++level;
    }
    return level;
}
