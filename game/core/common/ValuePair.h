#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

// A key and a value, ordered by the key. A pair is also the comparer of a list of pairs:
// std::sort(list.begin(), list.end(), list.front()).
template <class T1, class T2>
class ValuePair {
public:
    ValuePair() = default;
    ValuePair(T1 key, T2 value) : Key(std::move(key)), Value(std::move(value)) {}

    // -1, 0 or 1 as x's key is below, equal to or above y's. A not-a-number key is below every number.
    int32_t Compare(const ValuePair& x, const ValuePair& y) const { return CompareKeys(x.Key, y.Key); }
    bool operator()(const ValuePair& x, const ValuePair& y) const { return Compare(x, y) < 0; }

    bool operator==(const ValuePair&) const = default;

    T1 Key{};
    T2 Value{};

protected:
    static int32_t CompareKeys(const T1& a, const T1& b) {
        static_assert(std::is_arithmetic_v<T1>, "pairs are ordered by integer or float keys");
        if constexpr (std::is_floating_point_v<T1>) {
            const bool aNan = std::isnan(a), bNan = std::isnan(b);
            if (aNan || bNan) return aNan == bNan ? 0 : (aNan ? -1 : 1);
        }
        return a < b ? -1 : (b < a ? 1 : 0);
    }
};
