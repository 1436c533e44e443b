/*
 * Converts between bytes and padded Base64 text, three bytes to four symbols at a time through a
 * 24-bit integer, with the short tail handled after the main loop. Decoding looks symbols up in a
 * table derived from the encoding alphabet, so the two directions cannot disagree. The output is
 * sized exactly beforehand and written through raw pointers, so the size formulas and the loops
 * must change together.
 */
#include "engine/io/Base64.h"

#include <array>

namespace engine::io {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeValues() {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    // Stops at 64 so that the literal's closing NUL keeps the value -1, like every other byte
    // outside the alphabet.
    for (int i = 0; i < 64; ++i)
        values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return values;
}
constexpr std::array<int8_t, 256> kValues = MakeValues();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> data) {
    // Written through a pointer into a string sized once: a push per character costs more than the encoding.
    std::string out((data.size() + 2) / 3 * 4, '\0');
    char* o = out.data();
    const uint8_t* in = data.data();
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3, o += 4) {
        // For example, the bytes 4D 61 6E form 0x4D616E, which splits into 19, 22, 5 and 46:
        // "TWFu".
        const uint32_t n = uint32_t{in[i]} << 16 | uint32_t{in[i + 1]} << 8 | in[i + 2];
        o[0] = kAlphabet[n >> 18];
        o[1] = kAlphabet[(n >> 12) & 63];
        o[2] = kAlphabet[(n >> 6) & 63];
        o[3] = kAlphabet[n & 63];
    }
    const size_t rest = data.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: 4D alone gives 19 and 16, "TQ==", and 4D 61 gives
        // "TWE=".
        const uint32_t n = uint32_t{in[i]} << 16 | (rest == 2 ? uint32_t{in[i + 1]} << 8 : 0);
        o[0] = kAlphabet[n >> 18];
        o[1] = kAlphabet[(n >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

std::vector<uint8_t> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw Base64Error("length " + std::to_string(text.size()) + " is not a multiple of 4");
    size_t padding = 0;
    // The text is at least four characters long here, so reading the last but one is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const size_t symbols = text.size() - padding;
    const size_t whole = symbols / 4 * 4;
    // For "TWFuTQ==" padding is 2, symbols 6 and whole 4, so the size is 3 + 1 = 4 bytes.
    std::vector<uint8_t> out(whole / 4 * 3 + (padding == 0 ? 0 : 3 - padding));
    uint8_t* o = out.data();
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    // The search has no end test: call it only when an invalid symbol is known to lie at or after
    // the given position.
    auto invalid = [&](size_t from) {
        for (size_t i = from;; ++i)
            if (kValues[in[i]] < 0) return Base64Error("invalid character at " + std::to_string(i));
    };
    for (size_t i = 0; i < whole; i += 4, o += 3) {
        const int32_t a = kValues[in[i]], b = kValues[in[i + 1]], c = kValues[in[i + 2]], d = kValues[in[i + 3]];
        // Any invalid symbol reads as -1, which sets the sign bit of the union.
        if ((a | b | c | d) < 0) throw invalid(i);
        const uint32_t n = static_cast<uint32_t>(a) << 18 | static_cast<uint32_t>(b) << 12 |
                           static_cast<uint32_t>(c) << 6 | static_cast<uint32_t>(d);
        o[0] = static_cast<uint8_t>(n >> 16);
        o[1] = static_cast<uint8_t>(n >> 8);
        o[2] = static_cast<uint8_t>(n);
    }
    uint32_t acc = 0;
    for (size_t i = whole; i < symbols; ++i) {
        // An "=" not counted as padding is caught here or in the main loop, since it is not in the
        // alphabet: "T===" fails at position 1.
        const int8_t v = kValues[in[i]];
        if (v < 0) throw invalid(i);
        acc = acc << 6 | static_cast<uint32_t>(v);
    }
    if (padding == 2) {
        // Two symbols carry 12 bits: one byte and four bits that must be zero.
        if ((acc & 0x0F) != 0) throw Base64Error("non-zero bits in the padding");
        // "TQ==" collects 19 * 64 + 16 = 0x4D0, giving 4D; "TR==" would collect 0x4D1 and has been
        // refused above.
        o[0] = static_cast<uint8_t>(acc >> 4);
    } else if (padding == 1) {
        // Three symbols carry 18 bits: two bytes and two bits that must be zero.
        if ((acc & 0x03) != 0) throw Base64Error("non-zero bits in the padding");
        o[0] = static_cast<uint8_t>(acc >> 10);
        o[1] = static_cast<uint8_t>(acc >> 2);
    }
    return out;
}

}  // namespace engine::io
