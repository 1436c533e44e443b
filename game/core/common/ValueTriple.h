#pragma once

#include "game/core/common/ValuePair.h"

// A key and two values, ordered by the key; a triple is also the comparer of a list of triples.
template <class T1, class T2, class T3>
class ValueTriple : public ValuePair<T1, T2> {
public:
    ValueTriple() = default;
    ValueTriple(T1 key, T2 value, T3 secondValue)
        : ValuePair<T1, T2>(std::move(key), std::move(value)), SecondValue(std::move(secondValue)) {}

    int32_t Compare(const ValueTriple& x, const ValueTriple& y) const {
        return ValuePair<T1, T2>::CompareKeys(x.Key, y.Key);
    }
    bool operator()(const ValueTriple& x, const ValueTriple& y) const { return Compare(x, y) < 0; }

    bool operator==(const ValueTriple&) const = default;

    T3 SecondValue{};
};
