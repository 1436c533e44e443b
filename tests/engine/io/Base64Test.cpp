/*
 * Tests the Base64 codec in both directions. Encoding is compared with a slow bit-by-bit reference
 * and with known vectors, and decoding has to return the original bytes. The decoder is strict: a
 * text is accepted just when encoding its bytes gives the same text back, which the table of bad
 * inputs and the saved files check from two sides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/Base64.h"

namespace engine::io {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Six bits at a time, the slow and obvious way.
std::string ReferenceEncode(const Bytes& data) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each step takes six bits, with zeros past the end. For "f" (01100110) the groups are 011001
    // = 25 and 100000 = 32, giving "Zg", and the padding below makes it "Zg==".
    for (size_t bit = 0; bit < data.size() * 8; bit += 6) {
        int v = 0;
        for (size_t b = bit; b < bit + 6; ++b)
            v = v << 1 | (b < data.size() * 8 ? (data[b / 8] >> (7 - b % 8)) & 1 : 0);
        out.push_back(alphabet[v]);
    }
    while (out.size() % 4 != 0)
        out.push_back('=');
    return out;
}

TEST(Base64Test, EveryLengthAndByteMatchesTheBitByBitEncodingAndDecodesBack) {
    // Lengths 0 to 199 cover all three remainders modulo 3, hence no, one and two padding
    // characters.
    for (size_t n = 0; n < 200; ++n) {
        Bytes data(n);
        for (size_t i = 0; i < n; ++i)
            data[i] = static_cast<uint8_t>(i * 89 + n * 7 + (i >> 3));
        const std::string text = Base64::Encode(data);
        ASSERT_EQ(text, ReferenceEncode(data)) << n;
        ASSERT_EQ(Base64::Decode(text), data) << n;
    }
}

TEST(Base64Test, Rfc4648VectorsRoundTrip) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(Of(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Of(plain)) << encoded;
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    Bytes all;
    for (int i = 255; i >= 0; --i)
        all.push_back(static_cast<uint8_t>(i));
    const std::string text = Base64::Encode(all);
    // Makes sure the data exercises the last two characters of the alphabet.
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), all);
}

TEST(Base64Test, StrictDecoderRefusesAnythingEncodeWouldNotWrite) {
    // "Zh==" differs from "Zg==" just in the four bits that padding discards, so a lax decoder
    // would read both as "f". "Zm9=" stands likewise beside "Zm8=".
    const char* bad[] = {
        "Zg",            // too short
        "Zg=",           // length not a multiple of 4
        "Zm9vY",         // likewise
        "Zm9v\n",        // line break
        "Zm 9v",         // blank
        "Zm9-",          // URL-safe alphabet
        "Zm9_",          // likewise
        "Z===",          // three padding characters
        "====",          // padding only
        "=Zg=",          // padding first
        "Zg=a",          // padding inside
        "Zg==Zg==",      // padding before the end
        "Zh==",          // non-zero bits under the padding
        "Zm9=",          // likewise
        "Zm9v\xC3\xA9",  // not ASCII
    };
    for (const char* text : bad)
        EXPECT_THROW(Base64::Decode(text), Base64Error) << text;
    // The explicit length keeps the NUL bytes; as a plain C string this would end after "Zm9v",
    // which is valid.
    EXPECT_THROW(Base64::Decode(std::string_view("Zm9v\0\0\0\0", 8)), Base64Error);
}

// Saved hostile texts, and any input a fuzz target ever crashed on.
TEST(Base64Test, SavedRegressionInputsAreDecodedOrRefused) {
    const std::filesystem::path dir = std::filesystem::path(TB_SOURCE_DIR) / "tests/engine/io/regressions/base64";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no saved inputs";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        try {
            // Whatever the decoder accepts must encode back to the identical text. A Base64Error
            // is an equally good outcome, while any other exception fails the test.
            EXPECT_EQ(Base64::Encode(Base64::Decode(text)), text) << entry.path();
        } catch (const Base64Error&) {
        }
    }
}

}  // namespace
}  // namespace engine::io
