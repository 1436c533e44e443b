/*
 * Turns the asset's JSON into bot identities and caches them behind Instant.
 */
#include "game/battle/match/TankDuelistNames.h"

#include "engine/core/Log.h"
#include "game/core/tables/AssetJson.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

void from_json(const nlohmann::json& j, TankDuelistNames& names) {
    const auto entries = j.find("FakePlayerParams");
    // A missing or non-array section leaves the list as it was, without an error.
    if (entries == j.end() || !entries->is_array()) return;
    for (const nlohmann::json& entry : *entries) {
        try {
            names.FakePlayerParams.emplace_back(entry.dump());
        } catch (const std::invalid_argument&) {
            // One unreadable entry must not cost the battle every other identity.
            engine::Log::Warning("TankDuelistNames: an entry that is not a profile record is skipped");
        }
    }
}

TankDuelistNames& TankDuelistNames::Instant() {
    // A failed load is cached too, as an empty object, so later calls do not retry until
    // ResetForTests drops it.
    if (!_instant)
        _instant = std::make_unique<TankDuelistNames>(
            AssetJson::Load<TankDuelistNames>("TankDuelistNames").value_or(TankDuelistNames{}));
    return *_instant;
}

void TankDuelistNames::ResetForTests() {
    _instant.reset();
}
