#pragma once

#include <functional>

namespace Korvalde::Purchasing {

class PurchasesInfo;

// Where the purchaser gets its catalogue.
class IPurchasesInfoLoader {
public:
    virtual ~IPurchasesInfoLoader() = default;
    virtual void Load(std::function<void()> onLoaded) = 0;
    virtual PurchasesInfo& GetPurchasesInfo() = 0;
};

}  // namespace Korvalde::Purchasing
