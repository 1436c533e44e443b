/*
 * Compares NrbfWriter's output with bytes spelled out in hex, so that a mistake shared by writer
 * and reader can't go unnoticed as it could in a round trip. Helpers build the expected hex or
 * count how often a text occurs in a blob. Further tests cover what is written only once, how runs
 * of nulls are folded, and which values are refused with NrbfError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/Crypto.h"
#include "engine/io/NrbfWriter.h"

namespace engine::io {
namespace {

using Bytes = std::vector<uint8_t>;

// Header record of every blob: type 0, root id 1, header id -1, version 1.0.
constexpr std::string_view kHeader = "0001000000ffffffff0100000000000000";

// Hex of a text as the format stores it: its byte length in groups of 7 bits, lowest first, then
// its bytes. A set high bit means another group follows. For 200 the first byte is c8 and the
// rest, 200 >> 7, is 01, giving c801 as in the TwoByteLengthPrefix case.
std::string LengthPrefixed(std::string_view s) {
    Bytes prefix;
    size_t n = s.size();
    while (n >= 0x80) {
        prefix.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    // The last group is below 0x80, so its high bit is clear and ends the prefix. An empty text
    // still gets one zero byte.
    prefix.push_back(static_cast<uint8_t>(n));
    return Crypto::ToHex(prefix) + Crypto::ToHex(Bytes(s.begin(), s.end()));
}

std::string Repeat(std::string_view s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += s;
    return out;
}

// After a hit the search resumes one byte further on, so overlapping matches count as well. The
// needle must not be empty, or it would match at every position.
size_t Occurrences(const Bytes& haystack, std::string_view needle) {
    size_t count = 0;
    for (auto it = haystack.begin();; ++it) {
        it = std::search(it, haystack.end(), needle.begin(), needle.end());
        if (it == haystack.end()) return count;
        ++count;
    }
}

struct TextCase {
    const char* name;
    std::string text;
    std::string bytesHex;  // computed outside this code base
    const char* sha1Hex;   // SHA-1 of those bytes, likewise
};

class SingleTextTest : public ::testing::TestWithParam<TextCase> {};

// The hex comparison comes first because its failure shows where the bytes differ; the digest only
// says that they do. It also ties Crypto::Sha1 to answers obtained elsewhere.
TEST_P(SingleTextTest, BytesAndTheirSha1AreTheKnownAnswers) {
    const TextCase& c = GetParam();
    const Bytes bytes = NrbfWriter::Write(NrbfValue::String(c.text));
    EXPECT_EQ(Crypto::ToHex(bytes), c.bytesHex);
    EXPECT_EQ(Crypto::ToHex(Crypto::Sha1(bytes)), c.sha1Hex);
}

INSTANTIATE_TEST_SUITE_P(
    KnownAnswers, SingleTextTest,
    ::testing::Values(
        TextCase{"Ascii", "abc", "0001000000ffffffff01000000000000000601000000036162630b",
                 "eb221587898a24068b7ecfc17d8ede3f13d7a8e4"},
        TextCase{"TwoByteLengthPrefix", std::string(200, 'x'),
                 "0001000000ffffffff01000000000000000601000000c801" + Repeat("78", 200) + "0b",
                 "d54884af601972cf6e0ac57666e06e6304503da0"},
        TextCase{"NonAscii", "\xD0\xA2\xD0\xB0\xD0\xBD\xD0\xBA \xE2\x98\xA2",
                 "0001000000ffffffff010000000000000006010000000cd0a2d0b0d0bdd0ba20e298a20b",
                 "e8960118a2ef6f450c4bdc1e686979af8e1821e5"},
        TextCase{"KeyJoinedWithKeySuffix", "abc0123456789abcdef0123456789abcdef",
                 "0001000000ffffffff01000000000000000601000000236162633031323334353637383961626364656630313233343536"
                 "3738396162636465660b",
                 "c4395c82fad5014a8ecfe1e45300bf81d0caa0a0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfWriterTest, NumberAloneIsBoxedSystemClass) {
    // Reads in order: system class record with id 1, class name, one member, its name, primitive
    // type, Int32, the value and the end marker. 42 is 2a000000 because numbers are little-endian.
    const std::string expected = std::string(kHeader) + "0401000000" + LengthPrefixed("System.Int32") + "01000000" +
                                 LengthPrefixed("m_value") + "00" + "08" + "2a000000" + "0b";
    EXPECT_EQ(Crypto::ToHex(NrbfWriter::Write(NrbfValue::Int32(42))), expected);

    // No byte of this number is zero, which matters: the needle is built from a C string and would
    // be cut at the first zero. The bytes are searched for in reverse, as little-endian order
    // stores them.
    const Bytes ticks = NrbfWriter::Write(NrbfValue::Int64(0x0102030405060708));
    EXPECT_EQ(Occurrences(ticks, "System.Int64"), 1u);
    EXPECT_EQ(Occurrences(ticks, "\x08\x07\x06\x05\x04\x03\x02\x01"), 1u);
}

TEST(NrbfWriterTest, ListOfIntIsSystemListWithItemsSizeAndVersion) {
    // The list holds only a reference to object 2; the int array itself follows as a separate
    // record. Its length equals _size, so no spare capacity is written.
    const std::string expected = std::string(kHeader) + "0401000000" +
                                 LengthPrefixed("System.Collections.Generic.List`1[[System.Int32]]") + "03000000" +
                                 LengthPrefixed("_items") + LengthPrefixed("_size") + LengthPrefixed("_version") +
                                 "070000" + "080808" +                     // int[], int, int
                                 "0902000000" + "02000000" + "00000000" +  // _items -> object 2, _size 2, _version 0
                                 "0f020000000200000008" + "07000000" + "03000000" + "0b";
    const NrbfValue list = NrbfValue::GenericList({NrbfValue::Int32(7), NrbfValue::Int32(3)});
    EXPECT_EQ(Crypto::ToHex(NrbfWriter::Write(list)), expected);
}

// Three records of one class share a label. The second and third must refer back to the first's
// class and text, so each name appears as if there were a single record.
TEST(NrbfWriterTest, RepeatedTextsAndClassShapesAreWrittenOnce) {
    auto stat = [](float v) {
        return NrbfValue::Record("TankStat", {{"Type", NrbfValue::Enum("TankStat+StatType", 2)},
                                              {"Value", NrbfValue::Float(v)},
                                              {"Label", NrbfValue::String("same label")}});
    };
    const Bytes bytes = NrbfWriter::Write(NrbfValue::List({stat(1), stat(2), stat(3)}));
    EXPECT_EQ(Occurrences(bytes, "same label"), 1u);
    EXPECT_EQ(Occurrences(bytes, "TankStat+StatType"), 2u);  // the field's declared type and the enum's own class
    // The search is case-sensitive, so the value__ member of an enum's own class doesn't add to
    // the count.
    EXPECT_EQ(Occurrences(bytes, "Value"), 1u);
    EXPECT_EQ(Occurrences(bytes, "TankBattle, Version"), 1u);
}

TEST(NrbfWriterTest, RunsOfNullsAreFolded) {
    // A string[] of one null, a text, 3 nulls, a text and 300 nulls.
    std::vector<NrbfValue> items;
    items.emplace_back();
    items.push_back(NrbfValue::String("a"));
    items.insert(items.end(), 3, NrbfValue());
    items.push_back(NrbfValue::String("b"));
    items.insert(items.end(), 300, NrbfValue());
    const std::string hex = Crypto::ToHex(NrbfWriter::Write(NrbfValue::List(items)));
    // The array's length 32010000 is 306 = 1 + 1 + 3 + 1 + 300, nulls included. A single null is
    // 0a, a run of 3 is 0d with a one-byte count, and the run of 300 is 0e with a four-byte count,
    // 2c010000.
    const std::string expected = std::string(kHeader) + "1101000000" + "32010000" + "0a" + "060200000001" + "61" +
                                 "0d03" + "060300000001" + "62" + "0e2c010000" + "0b";
    EXPECT_EQ(hex, expected);
}

struct RejectCase {
    const char* name;
    NrbfValue value;
};

void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << c.name;
}

class NrbfWriterRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(NrbfWriterRejectTest, Throws) {
    EXPECT_THROW(NrbfWriter::Write(GetParam().value), NrbfError);
}

// Wraps an int array in the given number of lists, so the result is levels + 1 deep. Nested(63)
// has 64 levels and is the deepest accepted; Nested(64) has 65 and is refused.
NrbfValue Nested(int levels) {
    NrbfValue v = NrbfValue::Int32Array({1});
    for (int i = 0; i < levels; ++i)
        v = NrbfValue::List({v});
    return v;
}

// The text cases are a lead byte without its continuation, an encoded surrogate (U+D800) and a
// slash encoded in two bytes instead of one. The map cases show that keys must be distinct and
// either all texts or all of a single enum type. A record with the lone field value__ has the
// shape of a .NET enum, so it can't be written as a record.
INSTANTIATE_TEST_SUITE_P(
    Values, NrbfWriterRejectTest,
    ::testing::Values(
        RejectCase{"NullRoot", NrbfValue()}, RejectCase{"InvalidUtf8", NrbfValue::String("\xC3\x28")},
        RejectCase{"Surrogate", NrbfValue::List({NrbfValue::String("\xED\xA0\x80")})},
        RejectCase{"OverlongUtf8", NrbfValue::String("\xC0\xAF")},
        RejectCase{"EmptyClassName", NrbfValue::Record("", {})},
        RejectCase{"SystemClassName", NrbfValue::Record("System.Version", {})},
        RejectCase{"MapClassName", NrbfValue::Record("TankBattle.Map", {})},
        RejectCase{"DuplicateField", NrbfValue::Record("R", {{"a", NrbfValue::Int32(1)}, {"a", NrbfValue::Int32(2)}})},
        RejectCase{"UnnamedField", NrbfValue::Record("R", {{"", NrbfValue::Int32(1)}})},
        RejectCase{"RecordShapedLikeEnum", NrbfValue::Record("R", {{"value__", NrbfValue::Int32(1)}})},
        RejectCase{"EnumWithSystemName", NrbfValue::Enum("System.DayOfWeek", 1)},
        RejectCase{"DuplicateMapKey", NrbfValue::Map({{NrbfValue::String("k"), NrbfValue::Int32(1)},
                                                      {NrbfValue::String("k"), NrbfValue::Int32(2)}})},
        RejectCase{"MixedMapKeys", NrbfValue::Map({{NrbfValue::String("k"), NrbfValue::Int32(1)},
                                                   {NrbfValue::Enum("E", 1), NrbfValue::Int32(2)}})},
        RejectCase{"EnumKeysOfTwoTypes", NrbfValue::Map({{NrbfValue::Enum("E", 1), NrbfValue::Int32(1)},
                                                         {NrbfValue::Enum("F", 1), NrbfValue::Int32(2)}})},
        RejectCase{"NumberKey", NrbfValue::Map({{NrbfValue::Int32(1), NrbfValue::Int32(1)}})},
        RejectCase{"TooDeep", Nested(64)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfWriterTest, NestingUpToTheReadersDepthIsWritten) {
    EXPECT_NO_THROW(NrbfWriter::Write(Nested(63)));
}

}  // namespace
}  // namespace engine::io
