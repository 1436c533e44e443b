#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A cursor that cycles over a list: next and prev move it one item on or back, wrapping around. The cursor starts
// at 0, so the first next gives item 1. An empty list hands out a default (empty) item.
template <class T>
class ListIterator {
public:
    ListIterator() = default;
    explicit ListIterator(std::vector<T> items) : list(std::move(items)) {}

    T next() {
        if (list.empty()) return T{};
        _iterator = (_iterator + 1) % count();
        return list[static_cast<size_t>(_iterator)];
    }
    T prev() {
        if (list.empty()) return T{};
        _iterator = _iterator - 1;
        if (_iterator < 0 || _iterator >= count()) _iterator = count() - 1;
        return list[static_cast<size_t>(_iterator)];
    }
    int32_t count() const { return static_cast<int32_t>(list.size()); }

    // Filled by the owner.
    std::vector<T> list;

protected:
    int32_t _iterator = 0;
};
