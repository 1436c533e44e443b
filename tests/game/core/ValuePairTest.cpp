/*
 * Checks ordering and storage of the key-and-value types. A pair or triple doubles as the
 * comparator for its own list, so sorting takes an element as the compare object. Storage is
 * checked by converting a value to its NRBF form, writing bytes, reading them back and comparing,
 * and by feeding forms of the wrong shape to the converter, which must throw.
 */
#include "game/core/store/NrbfConvert.h"
#include "game/core/common/ValuePair.h"
#include "game/core/common/ValueTriple.h"

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(ValuePairTest, APairSortsAListByKey) {
    std::vector<ValuePair<int32_t, std::string>> list{{3, "a"}, {1, "b"}, {2, "c"}};
    // std::sort takes its comparator by value, so it works on a copy of the first element and is
    // not disturbed when that element moves. The key held by the comparator plays no part in the
    // order.
    std::sort(list.begin(), list.end(), list.front());
    EXPECT_EQ(list[0].Value, "b");
    EXPECT_EQ(list[1].Value, "c");
    EXPECT_EQ(list[2].Value, "a");
}

// NaN sorts below every number and equals itself. The built-in < gives false for any NaN, which
// would break the strict weak ordering std::sort depends on.
TEST(ValuePairTest, FloatKeysOrderNotANumberFirst) {
    const float nan = std::nanf("");
    const ValuePair<float, int32_t> cmp;
    struct Case {
        float x, y;
        int32_t expected;
    };
    for (const Case& c : {Case{1, 2, -1}, Case{2, 1, 1}, Case{1.5f, 1.5f, 0}, Case{nan, -1e30f, -1}, Case{5, nan, 1},
                          Case{nan, nan, 0}})
        EXPECT_EQ(cmp.Compare({c.x, 0}, {c.y, 0}), c.expected) << c.x << " vs " << c.y;

    std::vector<ValueTriple<float, int32_t, float>> list{{2.5f, 1, 0}, {nan, 2, 0}, {-1, 3, 0}};
    std::sort(list.begin(), list.end(), list.front());
    EXPECT_EQ(list[0].Value, 2);
    EXPECT_EQ(list[1].Value, 3);
    EXPECT_EQ(list[2].Value, 1);
}

// Goes through real bytes and not just the value tree, so writer and reader must agree as well as
// To and From.
template <class T>
T RoundTrip(const T& value) {
    auto bytes = engine::io::NrbfWriter::Write(Korvalde::NrbfConvert<T>::To(value));
    return Korvalde::NrbfConvert<T>::From(engine::io::NrbfReader::Read(bytes));
}

TEST(ValuePairTest, StoredFormsReadBack) {
    const ValueTriple<int32_t, int64_t, int32_t> delivery(4, 638000000000000000LL, 2);
    EXPECT_EQ(RoundTrip(delivery), delivery);

    const std::vector<ValuePair<int32_t, int32_t>> delivered{{1, 3}, {2, 5}};
    EXPECT_EQ(RoundTrip(delivered), delivered);

    EXPECT_EQ(RoundTrip(std::vector<int32_t>{0, 2, 1}), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(RoundTrip(std::vector<std::string>{"x", "y"}), (std::vector<std::string>{"x", "y"}));
}

TEST(ValuePairTest, AFormOfAnotherShapeIsRefused) {
    using engine::io::NrbfValue;
    using Pair = ValuePair<int32_t, int32_t>;
    // Three fields where two are expected.
    const NrbfValue triple = Korvalde::NrbfConvert<ValueTriple<int32_t, int32_t, int32_t>>::To({1, 2, 3});
    EXPECT_THROW(Korvalde::NrbfConvert<Pair>::From(triple), engine::io::NrbfError);
    EXPECT_THROW(Korvalde::NrbfConvert<Pair>::From(NrbfValue::Int32(1)), engine::io::NrbfError);
    // The record is named like a pair but carries only its Key.
    const NrbfValue wrongField = NrbfValue::Record("ValuePair", {{"Key", NrbfValue::Int32(1)}});
    EXPECT_THROW(Korvalde::NrbfConvert<Pair>::From(wrongField), engine::io::NrbfError);
    // The key 1.0 would fit an integer exactly, yet the stored type has to match, so no conversion
    // takes place.
    const NrbfValue floatKey = Korvalde::NrbfConvert<ValuePair<float, int32_t>>::To({1.0f, 2});
    EXPECT_THROW(Korvalde::NrbfConvert<Pair>::From(floatKey), engine::io::NrbfError);
}

TEST(ValuePairTest, AnIntegerArrayAlsoReadsFromAList) {
    using engine::io::NrbfValue;
    const NrbfValue list = NrbfValue::GenericList({NrbfValue::Int32(7), NrbfValue::Int32(9)});
    EXPECT_EQ(Korvalde::NrbfConvert<std::vector<int32_t>>::From(list), (std::vector<int32_t>{7, 9}));
}

}  // namespace
