#pragma once

#include <cstdint>
#include <string>

namespace Korvalde::Purchasing {

// A currency kind that takes the rewards of bought products, known by its type name.
class Currency {
public:
    virtual ~Currency() = default;
    virtual const char* TypeName() const = 0;
    virtual void OnAddValue(int64_t amount) = 0;
};

}  // namespace Korvalde::Purchasing
