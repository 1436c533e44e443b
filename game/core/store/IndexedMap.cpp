/*
 * Keeps a list of entries and a hash index of their text keys in step: lookups go through the
 * index, while the list alone holds the values and their order.
 */
#include "game/core/store/IndexedMap.h"

#include <algorithm>
#include <utility>

namespace Korvalde {

using engine::io::NrbfValue;

IndexedMap::IndexedMap(engine::io::NrbfMap map) : map_(std::move(map)) {
    Reindex();
}

void IndexedMap::Reindex() {
    positions_.clear();
    positions_.reserve(map_.entries.size());
    for (size_t i = 0; i < map_.entries.size(); ++i) {
        const NrbfValue& key = map_.entries[i].first;
        // emplace ignores a key already present, so for the keys a, b, a the index keeps a at 0.
        // Entries without a text key stay in the map but cannot be found.
        if (key.GetKind() == NrbfValue::Kind::String) positions_.emplace(key.AsString(), i);
    }
}

const NrbfValue* IndexedMap::Find(std::string_view key) const {
    const auto it = positions_.find(key);
    return it == positions_.end() ? nullptr : &map_.entries[it->second].second;
}

void IndexedMap::Put(const std::string& key, NrbfValue value) {
    if (const auto it = positions_.find(key); it != positions_.end()) {
        map_.entries[it->second].second = std::move(value);
        return;
    }
    // The size is read before the append, so it is the new entry's position.
    positions_.emplace(key, map_.entries.size());
    map_.entries.emplace_back(NrbfValue::String(key), std::move(value));
}

void IndexedMap::Erase(std::string_view key) {
    if (positions_.find(key) == positions_.end()) return;
    std::erase_if(map_.entries, [&](const engine::io::NrbfEntry& e) {
        return e.first.GetKind() == NrbfValue::Kind::String && e.first.AsString() == key;
    });
    // Deletes are rare next to reads and writes: renumbering the rest is cheaper than keeping a linked order.
    Reindex();
}

}  // namespace Korvalde
