/*
 * Checks that a map with lookup by string key stays in step with the entry list it wraps. New keys
 * go to the end of that list, and a map built from loaded data may hold repeated or non-string
 * keys. The tests read the raw list through Map() beside Find, so a lookup that drifts from the
 * list shows up.
 */
#include "game/core/store/IndexedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::io::NrbfValue;
using Korvalde::IndexedMap;

std::vector<std::string> Keys(const IndexedMap& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map.Map().entries)
        keys.push_back(key.GetKind() == NrbfValue::Kind::String ? key.AsString() : "<other>");
    return keys;
}

TEST(IndexedMapTest, KeepsInsertionOrderThroughOverwritesAndDeletes) {
    IndexedMap map;
    for (const char* key : {"c", "a", "b", "d"})
        map.Put(key, NrbfValue::Int32(1));
    // An overwrite keeps the entry's place, while Erase followed by Put moves it to the end: c a b
    // d becomes a b d c.
    map.Put("a", NrbfValue::String("changed"));
    map.Erase("c");
    map.Erase("missing");
    map.Put("c", NrbfValue::Int32(3));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"a", "b", "d", "c"}));
    EXPECT_EQ(*map.Find("a"), NrbfValue::String("changed"));
    EXPECT_EQ(*map.Find("c"), NrbfValue::Int32(3));
    EXPECT_EQ(*map.Find("d"), NrbfValue::Int32(1));
    EXPECT_EQ(map.Find("e"), nullptr);
}

TEST(IndexedMapTest, ALoadedMapWithARepeatedOrForeignKeyReadsAsAScanFromTheFrontWould) {
    engine::io::NrbfMap loaded;
    loaded.entries = {{NrbfValue::String("k"), NrbfValue::Int32(1)},
                      {NrbfValue::Int32(5), NrbfValue::Int32(2)},
                      {NrbfValue::String("k"), NrbfValue::Int32(3)},
                      {NrbfValue::String("z"), NrbfValue::Int32(4)}};
    IndexedMap map(loaded);
    EXPECT_EQ(*map.Find("k"), NrbfValue::Int32(1));
    map.Put("k", NrbfValue::Int32(9));
    EXPECT_EQ(map.Map().entries[0].second, NrbfValue::Int32(9));
    EXPECT_EQ(map.Map().entries[2].second, NrbfValue::Int32(3));
    // Both k entries go, at positions 0 and 2, not just the one Find returned. That moves z from
    // position 3 to 1, where Find must still reach it.
    map.Erase("k");
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"<other>", "z"}));
    EXPECT_EQ(*map.Find("z"), NrbfValue::Int32(4));
}

}  // namespace
