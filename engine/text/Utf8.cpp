/*
 * Decodes UTF-8 one code point at a time and encodes code points back, with U+FFFD for whatever is
 * ill-formed. DecodeUtf8 takes the sequence length and the range of the second byte from the lead
 * byte, then gathers six bits from each further byte. SanitizeUtf8 feeds its results straight to
 * AppendUtf8, so well-formed text comes out byte for byte the same.
 */
#include "engine/text/Utf8.h"

#include <cstdint>

namespace engine::text {

char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }

    // The allowed range of the second byte depends on the lead byte: that is what rules out overlong forms,
    // surrogates and values beyond U+10FFFF without decoding first.
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // After E0, a second byte below A0 would spell a value under U+0800, which fits in two
        // bytes; after ED, one above 9F would spell a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        // After F0, a second byte below 90 would spell a value under U+10000; after F4, one above
        // 8F would pass U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Bytes 80 to C1 and F5 to FF cannot start a sequence. Only this one is consumed, so the
        // next byte is tried as a lead.
        ++pos;
        return ReplacementCharacter;
    }

    size_t i = pos + 1;
    for (size_t n = 1; n < length; ++n, ++i) {
        if (i >= text.size()) break;
        const uint8_t b = byte(i);
        const uint8_t lo = n == 1 ? low : 0x80;
        const uint8_t hi = n == 1 ? high : 0xBF;
        // The rejected byte is not consumed, because i still points at it: E2 82 41 reads as one
        // U+FFFD and then as "A".
        if (b < lo || b > hi) break;
        // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (b & 0x3F);
        if (n + 1 == length) {
            pos = i + 1;
            return value;
        }
    }
    // The lead byte and the continuation bytes that were still acceptable form one ill-formed prefix.
    pos = i;
    return ReplacementCharacter;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    // The replacement comes before the length is chosen, so a bad value is written as the three
    // bytes of U+FFFD.
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = ReplacementCharacter;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    // This is only a first estimate: a single stray byte grows to three when it is replaced.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();)
        AppendUtf8(out, DecodeUtf8(text, pos));
    return out;
}

}  // namespace engine::text
