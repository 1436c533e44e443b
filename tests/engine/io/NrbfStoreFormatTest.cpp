// The stored format must not move: a store written by an earlier build is read by this one and the other way round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Base64.h"
#include "engine/io/Crypto.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

namespace engine::io {
namespace {

// A store map with every kind the game keeps, repeated texts and shapes, in a fixed order.
engine::io::NrbfMap GoldenStoreSample() {
    using engine::io::NrbfValue;
    // 240 entries over 12 kinds give 20 of each. The expected sizes and digests below depend on
    // every value, key and position made here, so any edit to this function invalidates them.
    engine::io::NrbfMap map;
    for (int i = 0; i < 240; ++i) {
        NrbfValue v;
        switch (i % 12) {
            case 0:
                // Covers both signs: i = 0 gives -50000 and i = 12 gives 45028.
                v = NrbfValue::Int32(i * 7919 - 50000);
                break;
            case 1:
                v = NrbfValue::Int64(637000000000000000LL + i);
                break;
            case 2:
                v = NrbfValue::Float(static_cast<float>(i) * 0.37f);
                break;
            case 3:
                // i is 3 or 15 modulo 24 here, so the shared text and a unique one alternate:
                // entry 3 is shared, entry 15 is "text 15".
                v = NrbfValue::String(i % 24 == 3 ? "repeated text" : "text " + std::to_string(i));
                break;
            case 4: {
                // The length varies with i and is zero once, at i = 148, which is 4 * 37. The fill
                // wraps modulo 256.
                std::vector<uint8_t> bytes(static_cast<size_t>(i % 37));
                for (size_t k = 0; k < bytes.size(); ++k)
                    bytes[k] = static_cast<uint8_t>(k * 31 + i);
                v = NrbfValue::Bytes(bytes);
                break;
            }
            case 5:
                v = NrbfValue::Int32Array({i, -i, 0, i % 5});
                break;
            case 6:
                v = NrbfValue::GenericList({NrbfValue::Int32(7), NrbfValue::Int32(i % 13)});
                break;
            case 7:
                v = NrbfValue::Bool(i % 2 == 0);
                break;
            case 8:
                v = NrbfValue::Double(i / 3.0);
                break;
            case 9:
                v = NrbfValue::FloatArray({0.5f, static_cast<float>(i)});
                break;
            case 10:
                v = NrbfValue::List({NrbfValue::String("a"), NrbfValue::String("text 3")});
                break;
            default:
                v = NrbfValue::Map({{NrbfValue::String("inner"), NrbfValue::Int32(i)}});
                break;
        }
        // The index in the key keeps keys unique, which the writer requires of a map.
        map.entries.emplace_back(NrbfValue::String("Entry_" + std::to_string(i)), std::move(v));
    }
    return map;
}

std::string Sha1Hex(const std::vector<uint8_t>& bytes) {
    return Crypto::ToHex(Crypto::Sha1(bytes));
}

TEST(NrbfStoreFormatTest, AStoreMapAndItsTextAreTheBytesEarlierBuildsWrote) {
    const NrbfMap map = GoldenStoreSample();
    const std::vector<uint8_t> bytes = NrbfWriter::Write(map);
    // Write takes either a bare map or a map wrapped in a value; both must give the same bytes.
    EXPECT_EQ(bytes, NrbfWriter::Write(NrbfValue::Map(map.entries)));
    EXPECT_EQ(bytes.size(), 8787u);
    EXPECT_EQ(Sha1Hex(bytes), "863713603e226386543a426a2e6bb29b671d562c");
    const std::string text = Base64::Encode(bytes);
    // Base64 turns 3 bytes into 4 characters: 8787 / 3 = 2929 groups with nothing left over, so
    // 11716 characters and no padding.
    EXPECT_EQ(text.size(), 11716u);
    EXPECT_EQ(Sha1Hex(std::vector<uint8_t>(text.begin(), text.end())), "97fb2a18aef32c97e71b8bb153fd78c35d5f3d4b");
    // Takes the whole way back, from text through bytes to an equal map.
    EXPECT_EQ(NrbfReader::Read(Base64::Decode(text)).ReleaseMap(), map);
}

}  // namespace
}  // namespace engine::io
