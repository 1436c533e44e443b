/*
 * Checks that values survive a trip through NrbfWriter and NrbfReader. Small helpers build records
 * and lists of nulls, and a table of named cases feeds them to one parameterised test. That test
 * writes a value, reads the bytes, compares the result with the original, then writes the result
 * again and compares the bytes. A separate test looks at order directly, by position and by key,
 * for record fields and map entries. To cover a new kind of value, a row in the table is enough.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

namespace engine::io {
namespace {

using V = NrbfValue;

// Price and TankStat both have a Type and a Value field, but differ in class name and enum type. A
// reader or writer that matched classes by their field names alone would mix the two up. The plus
// sign is how .NET names a type nested in another.
V Price(int32_t type, float value) {
    return V::Record("Price", {{"Type", V::Enum("PlayerInfo+Param", type)}, {"Value", V::Float(value)}});
}

V TankStat(int32_t type, float value) {
    return V::Record("TankStat", {{"Type", V::Enum("TankStat+StatType", type)}, {"Value", V::Float(value)}});
}

// A catalogue record with nested records, arrays of records, a float array, an empty text and a null member.
V Tank(int32_t id, const std::string& name) {
    // The Price class occurs here both as a direct field and as the elements of UpgradePrices, so
    // one blob holds the same class at different depths. Icon is null while Description is an
    // empty text; the two must stay distinct after reading.
    return V::Record("TankParams",
                     {{"Name", V::String(name)},
                      {"ID", V::Int32(id)},
                      {"Icon", V()},
                      {"Price", Price(0, 1500.5f)},
                      {"Requirements", V::Record("RequirementType", {{"Type", V::Enum("RequirementType+ReqType", 0)},
                                                                     {"Value", V::Float(3)}})},
                      {"Description", V::String("")},
                      {"Params", V::List({TankStat(0, 10), TankStat(2, 250)})},
                      {"UpgradePrices", V::List({Price(0, 100), Price(1, 5)})},
                      {"UpgradeTimes", V::FloatArray({60, 120.5f})},
                      {"UniquePriceMultiplier", V::Float(1)}});
}

// A pair is an ordinary record, not a map entry, so a list may hold several with the same key.
// ListOfPairs relies on this with key 3 twice, which as keys of a map the writer would refuse.
V Pair(int32_t key, int32_t value) {
    return V::Record("ValuePair<int,int>", {{"Key", V::Int32(key)}, {"Value", V::Int32(value)}});
}

// One row of the table. The name becomes the suffix of the test's name, so it must be unique
// within the table and made of letters, digits or underscores, or GoogleTest refuses the suite.
struct RoundTripCase {
    const char* name;
    NrbfValue value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RoundTripCase. Failures then show the case's name instead of a dump of the struct's raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class NrbfRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(NrbfRoundTripTest, ReadsBackEqualAndWritesBackTheSameBytes) {
    const V& value = GetParam().value;
    // The bytes are kept, as they serve both as the reader's input and as the reference for the
    // second write.
    const std::vector<uint8_t> bytes = NrbfWriter::Write(value);
    const V back = NrbfReader::Read(bytes);
    // Equality of values goes by kind and bits, which is why the NaN and negative zero cases can
    // be compared here at all: with ordinary float comparison NaN would differ from itself and -0
    // would pass for 0.
    EXPECT_EQ(back, value);
    // Catches what equality can't show: a value that compares equal after reading but is laid out
    // differently when saved again. Loading and saving unchanged data must leave its bytes alone.
    EXPECT_EQ(NrbfWriter::Write(back), bytes);
}

// Default-constructed values are null. The NullRuns case joins runs of 1, 255, 256 and 1000 of
// them with Concat, because the format stores the length of a run in one byte up to 255 and in
// four bytes beyond that; 255 and 256 sit on either side of that limit.
std::vector<V> Nulls(size_t n) {
    return std::vector<V>(n);
}

// Joins the parts in order into one flat list, with no nesting left. For NullRuns that gives 1 + 1
// + 255 + 1 + 256 + 1 + 1000 = 1515 elements, the texts and numbers between the runs keeping them
// from merging.
std::vector<V> Concat(std::vector<std::vector<V>> parts) {
    std::vector<V> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint8_t> AllBytes() {
    std::vector<uint8_t> b(256);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int i = 0; i < 256; ++i)
        b[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return b;
}

// Rows are grouped by kind, and many sit at an edge: empty containers, extreme numbers, or a text
// of 70000 bytes, whose length takes three 7-bit groups. The lambda at the end turns a row's name
// into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Values, NrbfRoundTripTest,
    ::testing::Values(
        // Numbers and texts alone, boxed.
        RoundTripCase{"BoolTrue", V::Bool(true)}, RoundTripCase{"BoolFalse", V::Bool(false)},
        RoundTripCase{"Int32Min", V::Int32(std::numeric_limits<int32_t>::min())},
        RoundTripCase{"Int64Ticks", V::Int64(638400000000000000)},
        RoundTripCase{"Int64Negative", V::Int64(-1)},
        RoundTripCase{"Float", V::Float(0.1f)},
        RoundTripCase{"FloatNegativeZero", V::Float(-0.0f)},
        RoundTripCase{"FloatNaN", V::Float(std::numeric_limits<float>::quiet_NaN())},
        RoundTripCase{"Double", V::Double(-1e300)},
        RoundTripCase{"EmptyText", V::String("")},
        RoundTripCase{"LongText", V::String(std::string(70000, 'z'))},
        RoundTripCase{"Enum", V::Enum("PlayerStatsCounter+StatType", 17)},
        // Primitive arrays.
        RoundTripCase{"EmptyBytes", V::Bytes({})}, RoundTripCase{"AllBytes", V::Bytes(AllBytes())},
        RoundTripCase{"Int32Array", V::Int32Array({0, -1, 3, std::numeric_limits<int32_t>::max()})},
        RoundTripCase{"EmptyInt32Array", V::Int32Array({})},
        RoundTripCase{"FloatArray", V::FloatArray({1.5f, -0.0f, std::numeric_limits<float>::infinity()})},
        // Arrays of values.
        RoundTripCase{"EmptyList", V::List({})},
        RoundTripCase{"ObjectArrayMixed",
                      V::List({V::Int32(1), V::String("a"), V(), V::Int64(2), V::Bool(true), V::Double(0.5),
                               V::Bytes({1, 2}), V::List({V::String("a")}), V::Enum("E", 1)})},
        RoundTripCase{"StringArrayWithNulls", V::List({V::String("x"), V(), V::String("x"), V::String("y")})},
        RoundTripCase{"JaggedIntArrays", V::List({V::Int32Array({0, 0, 0}), V(), V::Int32Array({4, 5, 6}),
                                                  V::Int32Array({})})},
        RoundTripCase{"ArrayOfRecords", V::List({Tank(0, "T-34"), Tank(1, "Tiger"), V()})},
        RoundTripCase{"RecordsOfTwoClasses", V::List({Pair(1, 2), Price(0, 1)})},
        RoundTripCase{"NullRuns", V::List(Concat({Nulls(1), {V::Int32(1)}, Nulls(255), {V::Int32(2)}, Nulls(256),
                                                  {V::String("end")}, Nulls(1000)}))},
        RoundTripCase{"OnlyNulls", V::List(Nulls(3))},
        // Generic lists.
        RoundTripCase{"EmptyGenericList", V::GenericList({})},
        RoundTripCase{"ListOfInt", V::GenericList({V::Int32(7), V::Int32(0), V::Int32(-3)})},
        RoundTripCase{"ListOfPairs", V::GenericList({Pair(3, 1), Pair(4, 1), Pair(3, 2)})},
        RoundTripCase{"ListOfTexts", V::GenericList({V::String("a"), V()})},
        RoundTripCase{"ListOfMixed", V::GenericList({V::Int32(1), V::Float(2)})},
        RoundTripCase{"ListOfIntArrays", V::GenericList({V::Int32Array({1}), V::Int32Array({2, 3})})},
        // Records.
        RoundTripCase{"ValueTriple", V::Record("ValueTriple<int,long,int>", {{"Key", V::Int32(5)},
                                                                             {"Value", V::Int64(637000000000000000)},
                                                                             {"SecondValue", V::Int32(2)}})},
        RoundTripCase{"EmptyRecord", V::Record("Empty", {})},
        RoundTripCase{"RecordOfEveryKind",
                      V::Record("Everything", {{"b", V::Bool(true)},
                                               {"i", V::Int32(1)},
                                               {"l", V::Int64(2)},
                                               {"f", V::Float(3)},
                                               {"d", V::Double(4)},
                                               {"s", V::String("five")},
                                               {"again", V::String("five")},
                                               {"n", V()},
                                               {"e", V::Enum("E", 6)},
                                               {"bytes", V::Bytes({7})},
                                               {"ints", V::Int32Array({8})},
                                               {"floats", V::FloatArray({9})},
                                               {"list", V::List({V::Int32(10)})},
                                               {"texts", V::List({V::String("eleven")})},
                                               {"jagged", V::List({V::Int32Array({12})})},
                                               {"records", V::List({Pair(13, 13)})},
                                               {"generic", V::GenericList({V::Int32(14)})},
                                               {"pairs", V::GenericList({Pair(15, 15)})},
                                               {"record", Pair(16, 16)},
                                               {"map", V::Map({{V::String("k"), V::Int32(17)}})}})},
        RoundTripCase{"Profile", V::Record("PlayerParams", {{"Name", V::String("Ivan")},
                                                            {"Level", V::Int32(3)},
                                                            {"Region", V::String("")},
                                                            {"EquipedCards", V::GenericList({V::Int32(0), V::Int32(1)})},
                                                            {"TankID", V::Int32(0)},
                                                            {"League", V::Int32(0)},
                                                            {"Clan", V()},
                                                            {"ClanName", V()}})},
        // Maps.
        RoundTripCase{"EmptyMap", V::Map({})},
        RoundTripCase{"StoreMap",
                      V::Map({{V::String("version"), V::Int64(12)},
                              {V::String("globalversion"), V::Int32(2)},
                              {V::String("Sound"), V::Int32(1)},
                              {V::String("PlayerStatsCounter_StatCounter_str"), V::String("1\t3\n")},
                              {V::String("3f786850e387550fdab836ed7e6dc881de23001b"), V::Bytes({9, 8, 7})},
                              {V::String("e9d71f5ee7c92d6dc9e92ffdad17b8bd49418f98"), V::Bytes({9, 8, 7})},
                              {V::String("Money"), V::Float(100.25f)},
                              {V::String("CurrentMission"), V::Int32(1)}})},
        RoundTripCase{"EnumToFloatMap",
                      V::Map({{V::Enum("PlayerStatsCounter+StatType", 0), V::Float(3)},
                              {V::Enum("PlayerStatsCounter+StatType", 12), V::Float(0.5f)}})},
        RoundTripCase{"TextToFloatMap", V::Map({{V::String("a"), V::Float(1)}, {V::String("b"), V::Float(2)}})},
        RoundTripCase{"MapOfContainers",
                      V::Map({{V::String("tanks"), V::List({Tank(0, "A")})},
                              {V::String("inner"), V::Map({{V::String("x"), V()}})},
                              {V::String("list"), V::GenericList({Pair(1, 1)})}})},
        // Deep but within the reader's depth.
        RoundTripCase{"Deep", [] {
                          V v = V::Int32Array({1});
                          // 63 lists around the innermost int array make 64 levels of arrays. One
                          // more list is refused by the writer, as its own tests show, so this
                          // count has to follow any change of the depth limit.
                          for (int i = 0; i < 63; ++i) v = V::List({v});
                          return v;
                      }()}),
    [](const auto& info) { return std::string(info.param.name); });

// The names z, a, m are out of alphabetical order on purpose: a reader or writer that sorted
// fields would put a first and fail. This is a plain TEST, so it is listed without the Values
// prefix that the table's cases carry.
TEST(NrbfRoundTripTest, RecordsAndMapsKeepTheirOrder) {
    const V record = V::Record("R", {{"z", V::Int32(1)}, {"a", V::Int32(2)}, {"m", V::Int32(3)}});
    const V back = NrbfReader::Read(NrbfWriter::Write(record));
    // ASSERT, not EXPECT, because the next lines index into the fields and would run past the end
    // if any were lost.
    ASSERT_EQ(back.AsRecord().fields.size(), 3u);
    EXPECT_EQ(back.AsRecord().fields[0].first, "z");
    EXPECT_EQ(back.AsRecord().fields[2].first, "m");
    EXPECT_EQ(back.AsRecord().At("a").AsInt32(), 2);

    // 37 and 100 share no factor, so (i * 37) % 100 yields each number from 0 to 99 exactly once,
    // in scrambled order: 0, 37, 74, 11 and so on. The keys are therefore unique, as the writer
    // demands, yet unsorted, so keeping insertion order is a real test.
    std::vector<NrbfEntry> entries;
    for (int i = 0; i < 100; ++i)
        entries.emplace_back(V::String("key" + std::to_string((i * 37) % 100)), V::Int32(i));
    const V map = NrbfReader::Read(NrbfWriter::Write(V::Map(entries)));
    EXPECT_EQ(map.AsMap().entries, entries);
    // key37 comes from i = 1, hence the value 1. Find returns a pointer, null when the key is
    // absent, so lookup by key must work on a map that was read and not built by hand.
    EXPECT_EQ(map.AsMap().Find(V::String("key37"))->AsInt32(), 1);
    EXPECT_EQ(map.AsMap().Find(V::String("absent")), nullptr);
}

}  // namespace
}  // namespace engine::io
