/*
 * Writes each added amount to the log, and also to the shop's log text when a hook is set.
 */
#include "game/services/purchasing/CurrencyExample.h"

#include "engine/core/Log.h"

namespace Korvalde::Purchasing {

void CurrencyExample::OnAddValue(int64_t amount) {
    const std::string line = "Add " + std::to_string(amount) + " to currency: " + TypeName();
    engine::Log::Info(line);
    if (appendToShopLog) appendToShopLog(line);
}

}  // namespace Korvalde::Purchasing
