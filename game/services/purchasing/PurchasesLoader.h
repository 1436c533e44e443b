#pragma once

#include "game/services/purchasing/IPurchasesInfoLoader.h"
#include "game/services/purchasing/PurchasesInfo.h"

#include <optional>

namespace Korvalde::Purchasing {

// Reads the asset "PurchasesInfo" once and keeps it. A missing asset, or one that fails its checks, is logged as
// an error and leaves the catalogue empty: nothing can be bought, and nothing is sold under a doubtful entry.
class PurchasesLoader : public IPurchasesInfoLoader {
public:
    void Load(std::function<void()> onLoaded) override;
    PurchasesInfo& GetPurchasesInfo() override;

private:
    std::optional<PurchasesInfo> info_;
};

}  // namespace Korvalde::Purchasing
