/*
 * Converts text between UTF-8 and UTF-16, and measures or cuts UTF-8 text by its UTF-16 length.
 * The functions that read UTF-8 share one loop: DecodeUtf8 moves pos itself, so the loop headers
 * have no increment. Bad input raises no error; it turns into U+FFFD on the way.
 */
#include "engine/text/Utf16.h"

#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

size_t UnitsOf(char32_t codePoint) {
    return codePoint >= 0x10000 ? 2 : 1;
}

void AppendUnit(std::vector<uint8_t>& out, uint16_t unit) {
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
}

}  // namespace

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t pos = 0; pos < text.size();)
        units += UnitsOf(DecodeUtf8(text, pos));
    return units;
}

std::string TruncateUtf16(std::string_view text, size_t maxUnits) {
    std::string out;
    size_t units = 0;
    for (size_t pos = 0; pos < text.size();) {
        const char32_t cp = DecodeUtf8(text, pos);
        units += UnitsOf(cp);
        // The units are added before the test, so a pair that would only half fit is dropped
        // whole: with maxUnits 2, "a" followed by U+1F600 adds up to 3 and only "a" is kept.
        if (units > maxUnits) break;
        AppendUtf8(out, cp);
    }
    return out;
}

std::vector<uint8_t> Utf8ToUtf16Le(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 2);
    for (size_t pos = 0; pos < text.size();) {
        const char32_t cp = DecodeUtf8(text, pos);
        if (cp < 0x10000) {
            AppendUnit(out, static_cast<uint16_t>(cp));
        } else {
            // DecodeUtf8 returns at most U+10FFFF, so v fits in 20 bits, ten for each half.
            // U+1F600 gives v = 0xF600 and the units 0xD83D and 0xDE00.
            const char32_t v = cp - 0x10000;
            AppendUnit(out, static_cast<uint16_t>(0xD800 | (v >> 10)));
            AppendUnit(out, static_cast<uint16_t>(0xDC00 | (v & 0x3FF)));
        }
    }
    return out;
}

std::string Utf16LeToUtf8(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    const size_t unitCount = bytes.size() / 2;
    const auto unit = [&](size_t i) { return static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    for (size_t i = 0; i < unitCount; ++i) {
        const uint16_t u = unit(i);
        // The test of i + 1 keeps unit(i + 1) inside the bytes when a high surrogate is the last
        // whole unit.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < unitCount) {
            const uint16_t next = unit(i + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u - 0xD800) << 10) | (next - 0xDC00)));
                // The low half is skipped only once the pair is complete; any other unit after a
                // high surrogate gets its own turn in the loop.
                ++i;
                continue;
            }
        }
        // AppendUtf8 writes any surrogate left over here as U+FFFD.
        AppendUtf8(out, u);
    }
    if (bytes.size() % 2 != 0) AppendUtf8(out, ReplacementCharacter);
    return out;
}

}  // namespace engine::text
