/*
 * Buying goes by Id through the one purchaser, and a non-consumable already marked as bought ends
 * here with a log line.
 */
#include "game/services/purchasing/PurchaseInfo.h"

#include "engine/core/Log.h"
#include "game/services/purchasing/Purchaser.h"

namespace Korvalde::Purchasing {

void PurchaseInfo::Buy() const {
    if (!IsConsumable && IsNonConsumableBuyed) {
        engine::Log::Info("Purchase (non-consumable) " + Id + " already bought");
        return;
    }
    Purchaser::Instance()->BuyProductWithId(Id);
}

}  // namespace Korvalde::Purchasing
