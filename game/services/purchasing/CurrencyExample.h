#pragma once

#include "game/services/purchasing/Currency.h"

#include <string>

namespace Korvalde::Purchasing {

// The one currency kind: it reports what it was given.
class CurrencyExample : public Currency {
public:
    static constexpr const char* Name = "CurrencyExample";
    // The purchase test screen of the shop registers here to show each line in its log text.
    static inline void (*appendToShopLog)(const std::string& line) = nullptr;

    const char* TypeName() const override { return Name; }
    void OnAddValue(int64_t amount) override;
};

}  // namespace Korvalde::Purchasing
