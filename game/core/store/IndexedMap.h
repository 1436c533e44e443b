#pragma once

#include "engine/io/NrbfValue.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Korvalde {

// The store's map with an index from text key to position, so that a read or a write costs the same at 20,000 keys
// as at 20. The entries keep their insertion order, which the serialised map carries. A key that a loaded map holds
// twice is found at its first place, as a scan from the front would find it.
class IndexedMap {
public:
    IndexedMap() = default;
    explicit IndexedMap(engine::io::NrbfMap map);

    const engine::io::NrbfMap& Map() const { return map_; }
    const engine::io::NrbfValue* Find(std::string_view key) const;
    // Replaces the value in place, or appends the entry.
    void Put(const std::string& key, engine::io::NrbfValue value);
    // Removes every entry under the key.
    void Erase(std::string_view key);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void Reindex();

    engine::io::NrbfMap map_;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> positions_;
};

}  // namespace Korvalde
