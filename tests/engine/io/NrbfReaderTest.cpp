/*
 * Tests NrbfReader on three kinds of input: messages from NrbfWriter, messages assembled record by
 * record with Blob, and files saved on disk. Valid input must give the expected value, and broken
 * input must end in NrbfError. The table of rejected inputs also checks the error text, so that
 * each case is known to fail at the check it was made for. Further tests cut a valid message at
 * each length and move the limits on depth and size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

namespace engine::io {
namespace {

using Bytes = std::vector<uint8_t>;
using V = NrbfValue;

// Builds inputs record by record, for shapes the writer never produces.
class Blob {
public:
    Blob& U8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Writes the low byte first. The cast to unsigned keeps the shift well defined for negative
    // numbers: -1 becomes four bytes of 0xFF.
    Blob& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Blob& Raw(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Writes the length in groups of seven bits, lowest first, with the high bit set while more
    // follow. A size of 300 gives 0xAC 0x02.
    Blob& Text(std::string_view s) {
        size_t n = s.size();
        for (; n >= 0x80; n >>= 7)
            U8(static_cast<uint8_t>(n | 0x80));
        return U8(static_cast<uint8_t>(n)).Raw(s);
    }
    // Record type 0, the id of the root object, a header id of -1, then major version 1 and minor
    // version 0. A test that needs other values writes the fields by hand.
    Blob& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Blob& End() { return U8(11); }
    Blob& Library(int32_t id) { return U8(12).I32(id).Text("Lib"); }
    Blob& String(int32_t id, std::string_view s) { return U8(6).I32(id).Text(s); }
    // Nothing checks that the id exists, so forward, missing and circular references can all be
    // built.
    Blob& Ref(int32_t id) { return U8(9).I32(id); }
    Blob& Null() { return U8(10); }
    // Writes only the head of the array. The caller appends the items, and may state a length that
    // does not match them.
    Blob& Objects(int32_t id, int32_t length) { return U8(16).I32(id).I32(length); }
    // A whole array in one record: id, length, the code 8 for 32-bit integers, then the bare
    // values without a record type for each.
    Blob& Ints(int32_t id, std::vector<int32_t> v) {
        U8(15).I32(id).I32(static_cast<int32_t>(v.size())).U8(8);
        for (int32_t x : v)
            I32(x);
        return *this;
    }

    // Read straight off the end of a call chain; the copy is made before the temporary Blob is
    // destroyed.
    Bytes bytes;
};

// object[] 1 -> object[] 2 -> ... -> object[] n -> "leaf", each referencing the next `fanOut` times.
Bytes Chain(int n, int fanOut, std::string_view leaf) {
    // The input grows with n, but the unfolded value grows with fanOut to the power of n. Chain(2,
    // 2, s) holds arrays 1 and 2 and one text, yet unfolds into four copies of that text.
    Blob b;
    b.Header();
    for (int id = 1; id <= n; ++id) {
        b.Objects(id, fanOut);
        for (int k = 0; k < fanOut; ++k)
            b.Ref(id + 1);
    }
    b.String(n + 1, leaf).End();
    return b.bytes;
}

// Overwrites the first match in place. The text sought must occur, and the replacement should have
// the same length, because the length prefixes and counts around it are not adjusted.
Bytes Replace(Bytes bytes, std::string_view from, std::string_view to) {
    auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(it, bytes.end());
    std::copy(to.begin(), to.end(), it);
    return bytes;
}

TEST(NrbfReaderTest, ResolvesForwardAndSharedReferences) {
    Blob b;
    // Both references to 3 come before the record they name, so the reader cannot resolve them on
    // sight. The text with id 2 stands directly in the array as its third item.
    b.Header().Objects(1, 3).Ref(3).Ref(3).String(2, "t").Ints(3, {4, 5}).End();
    const V v = NrbfReader::Read(b.bytes);
    ASSERT_EQ(v.AsList().size(), 3u);
    EXPECT_EQ(v.AsList()[0], V::Int32Array({4, 5}));
    EXPECT_EQ(v.AsList()[1], v.AsList()[0]);
    EXPECT_EQ(v.AsList()[2], V::String("t"));
}

TEST(NrbfReaderTest, EveryPrefixOfAValidBlobIsRefused) {
    // Mixes many kinds of value so that the cuts below fall inside many kinds of record. The 300
    // nulls are more than a one-byte run count can express.
    const V value = V::Map({{V::String("record"), V::Record("R", {{"i", V::Int32(1)},
                                                                  {"s", V::String("text")},
                                                                  {"e", V::Enum("E", 2)},
                                                                  {"l", V::GenericList({V::Int32(3)})},
                                                                  {"n", V()}})},
                            {V::String("bytes"), V::Bytes({1, 2, 3})},
                            {V::String("nulls"), V::List(std::vector<V>(300))},
                            {V::String("again"), V::String("text")}});
    const Bytes bytes = NrbfWriter::Write(value);
    // Shows that the whole message is valid, so a refusal below is due to the cut alone.
    ASSERT_EQ(NrbfReader::Read(bytes), value);
    // Runs from no bytes at all up to one byte short of the whole message.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_THROW(NrbfReader::Read(std::span(bytes.data(), n)), NrbfError) << "prefix of " << n << " bytes";
    }
}

struct RejectCase {
    // Also becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* name;
    Bytes bytes;
    const char* message;  // part of the error text, to show which check refused it
};

// GoogleTest finds this overload by argument type and prints the name instead of a dump of the
// struct.
void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << c.name;
}

class NrbfReaderRejectTest : public ::testing::TestWithParam<RejectCase> {};

// Uses try and catch rather than EXPECT_THROW because the message has to be examined. An exception
// of another type is not caught here, and GoogleTest reports it as a failure.
TEST_P(NrbfReaderRejectTest, ThrowsNrbfError) {
    try {
        NrbfReader::Read(GetParam().bytes);
        ADD_FAILURE() << "accepted";
    } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// A valid message, to which the TrailingBytes case adds one byte after the end record.
const Bytes kText = NrbfWriter::Write(V::String("abc"));

// Some cases rest on their numbers. NonMinimalLength spells the length 1 as 0x81 0x00, where one
// byte would do. HugeText's five length bytes decode to 0x7FFFFFFF. HugeObjectArray claims as many
// items but is refused for meeting the end record, type 11, where an item was due. SharingBomb is
// about 100 KB of input that would unfold into 2 to the power of 40 copies of its text. The
// Replace cases keep the message length and change only a name, a key or a count, such as the list
// size from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NrbfReaderRejectTest,
    ::testing::Values(
        // Framing.
        RejectCase{"Empty", {}, "serialisation header"},
        RejectCase{"NoHeader", Blob().String(1, "a").End().bytes, "serialisation header"},
        RejectCase{"WrongHeaderId", Blob().U8(0).I32(1).I32(0).I32(1).I32(0).String(1, "a").End().bytes,
                   "unsupported serialisation header"},
        RejectCase{"WrongMajorVersion", Blob().U8(0).I32(1).I32(-1).I32(2).I32(0).String(1, "a").End().bytes,
                   "unsupported serialisation header"},
        RejectCase{"TrailingBytes", Blob().Raw({reinterpret_cast<const char*>(kText.data()), kText.size()}).U8(0).bytes,
                   "after the message end"},
        RejectCase{"MissingRoot", Blob().Header(5).String(1, "a").End().bytes, "not there"},
        // Record types the writer never produces, or not where they stand.
        RejectCase{"MethodCall", Blob().Header().U8(21).End().bytes, "record type 21"},
        RejectCase{"ClassWithMembers", Blob().Header().U8(3).I32(1).Text("C").I32(0).I32(2).End().bytes,
                   "record type 3"},
        RejectCase{"SystemClassWithMembers", Blob().Header().U8(2).I32(1).Text("System.C").I32(0).End().bytes,
                   "record type 2"},
        RejectCase{"TopLevelReference", Blob().Header().Ref(1).End().bytes, "record type 9"},
        RejectCase{"UnknownRecordType", Blob().Header().U8(99).bytes, "record type 99"},
        RejectCase{"TypedPrimitiveInTextArray", Blob().Header().U8(17).I32(1).I32(1).U8(8).U8(8).I32(1).End().bytes,
                   "record type 8"},
        RejectCase{"UnsupportedPrimitive", Blob().Header().Objects(1, 1).U8(8).U8(3).U8('a').End().bytes,
                   "primitive type 3"},
        RejectCase{"DecimalArray", Blob().Header().U8(15).I32(1).I32(0).U8(5).End().bytes, "primitive type 5"},
        RejectCase{"BadBoolean", Blob().Header().Objects(1, 1).U8(8).U8(1).U8(2).End().bytes, "bad boolean"},
        RejectCase{"ArrayOfRankTwo", Blob().Header().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(0).U8(8).End().bytes,
                   "rank 2"},
        RejectCase{"ArrayOfOffsetShape", Blob().Header().U8(7).I32(1).U8(3).I32(1).I32(1).I32(0).U8(2).End().bytes,
                   "array shape"},
        RejectCase{"UnsupportedSystemClass",
                   Blob()
                       .Header()
                       .U8(4)
                       .I32(1)
                       .Text("System.DateTime")
                       .I32(1)
                       .Text("ticks")
                       .U8(0)
                       .U8(9)
                       .I32(0)
                       .I32(0)
                       .End()
                       .bytes,
                   "unsupported system class"},
        RejectCase{"ReservedClassName",
                   Blob().Header().Library(2).U8(5).I32(1).Text("System.Foo").I32(0).I32(2).End().bytes, "reserved"},
        RejectCase{"UnknownLibrary", Blob().Header().U8(5).I32(1).Text("C").I32(0).I32(7).End().bytes,
                   "unknown library"},
        RejectCase{"ClassWithIdOfAText",
                   Blob().Header().Objects(1, 2).String(2, "a").Ref(3).U8(1).I32(3).I32(2).End().bytes, "no class"},
        // Texts.
        RejectCase{"InvalidUtf8", Blob().Header().String(1, "\xFF").End().bytes, "UTF-8"},
        RejectCase{"NonMinimalLength", Blob().Header().U8(6).I32(1).U8(0x81).U8(0).Raw("a").End().bytes,
                   "longer than needed"},
        // Identities and references.
        RejectCase{"DuplicateId", Blob().Header().Objects(1, 1).String(1, "a").End().bytes, "used twice"},
        RejectCase{"UnknownReference", Blob().Header().Objects(1, 1).Ref(9).End().bytes, "not there"},
        RejectCase{"Unreachable", Blob().Header().String(1, "a").String(2, "b").End().bytes, "not reachable"},
        RejectCase{"Cycle", Blob().Header().Objects(1, 1).Ref(1).End().bytes, "cycle"},
        RejectCase{"LongCycle", Blob().Header().Objects(1, 1).Ref(2).Objects(2, 1).Ref(1).End().bytes, "cycle"},
        RejectCase{"MemberOfWrongType",
                   Blob()
                       .Header()
                       .Library(2)
                       .U8(5)
                       .I32(1)
                       .Text("C")
                       .I32(1)
                       .Text("s")
                       .U8(1)
                       .I32(2)
                       .Ref(3)
                       .Ints(3, {1})
                       .End()
                       .bytes,
                   "does not fit"},
        // Counts that the bytes cannot hold, and small inputs that would unfold into huge values.
        RejectCase{"HugePrimitiveArray", Blob().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).I32(1).End().bytes,
                   "input ends"},
        RejectCase{"NegativeLength", Blob().Header().Objects(1, -1).End().bytes, "negative array length"},
        RejectCase{"HugeText", Blob().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).End().bytes,
                   "input ends"},
        RejectCase{"HugeMemberCount", Blob().Header().Library(2).U8(5).I32(1).Text("C").I32(0x7FFFFFFF).End().bytes,
                   "input ends"},
        RejectCase{"HugeObjectArray", Blob().Header().Objects(1, 0x7FFFFFFF).Null().End().bytes, "record type 11"},
        RejectCase{"HugeRunOfNulls", Blob().Header().Objects(1, 0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().bytes,
                   "limit"},
        RejectCase{"RunOfNullsPastTheEnd", Blob().Header().Objects(1, 2).U8(13).U8(3).End().bytes, "run of nulls"},
        RejectCase{"EmptyRunOfNulls", Blob().Header().Objects(1, 1).U8(13).U8(0).Null().End().bytes, "run of nulls"},
        RejectCase{"DepthBomb", Chain(200, 1, "x"), "nest deeper"},
        RejectCase{"SharingBomb", Chain(40, 2, std::string(100000, 'x')), "limit"},
        // Values that break the rules the writer keeps.
        RejectCase{"DuplicateField",
                   Replace(NrbfWriter::Write(V::Record("R", {{"aa", V::Int32(1)}, {"ab", V::Int32(2)}})), "ab", "aa"),
                   "two fields"},
        RejectCase{"DuplicateMapKey",
                   Replace(NrbfWriter::Write(V::Map({{V::String("k1"), V()}, {V::String("k2"), V()}})), "k2", "k1"),
                   "twice"},
        RejectCase{"ListLongerThanItsItems",
                   Replace(NrbfWriter::Write(V::GenericList({V::Int32(1)})), std::string("\x09\x02\x00\x00\x00\x01", 6),
                           std::string("\x09\x02\x00\x00\x00\x02", 6)),
                   "bad list size"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReaderTest, LimitsAreTheCallersToSet) {
    // Ten arrays inside one another plus the text at the end make eleven levels, so a depth limit
    // of 10 refuses the value and 11 accepts it. The size limit of 1 << 20 is far too large to
    // matter here.
    const Bytes deep = Chain(10, 1, "x");
    EXPECT_NO_THROW(NrbfReader::Read(deep));
    EXPECT_THROW(NrbfReader::Read(deep, {.maxDepth = 10, .maxValueBytes = 1 << 20}), NrbfError);
    EXPECT_NO_THROW(NrbfReader::Read(deep, {.maxDepth = 11, .maxValueBytes = 1 << 20}));

    const Bytes big = NrbfWriter::Write(V::Bytes(Bytes(10000)));
    // The limits lie on either side of the 10000 bytes of content. The upper one leaves some room,
    // so the test does not depend on the exact cost counted for each value.
    EXPECT_THROW(NrbfReader::Read(big, {.maxDepth = 64, .maxValueBytes = 9000}), NrbfError);
    EXPECT_NO_THROW(NrbfReader::Read(big, {.maxDepth = 64, .maxValueBytes = 11000}));
}

// Saved hostile inputs, and any input a fuzz target ever crashed on: each must be read or refused cleanly.
TEST(NrbfReaderTest, SavedRegressionInputsAreReadOrRefused) {
    // Built from the source directory fixed at compile time, so the test does not depend on where
    // it is started.
    const std::filesystem::path dir = std::filesystem::path(TB_SOURCE_DIR) / "tests/engine/io/regressions/nrbf";
    // A missing directory is reported as skipped rather than passed. An existing but empty one
    // passes without reading anything.
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no saved inputs";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Either outcome is accepted and the value itself is not looked at. Only another type of
        // exception or a crash fails the test.
        try {
            NrbfReader::Read(bytes);
        } catch (const NrbfError&) {
        }
    }
}

}  // namespace
}  // namespace engine::io
