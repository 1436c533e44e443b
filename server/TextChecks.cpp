/*
 * Checks and measures argument texts without changing the input. IsUtf8 comes first in order: the
 * control and length functions look at lead bytes and trust the sequences behind them to be
 * complete. The number, list and Base64 checks work on plain bytes and need no such check before
 * them.
 */
#include "server/TextChecks.h"

#include <charconv>
#include <cstdint>

namespace tbserver {

// Decodes each sequence to its code point and then judges the value. For E2 82 AC the lead gives
// 0x02, the next byte makes it 0x82 and the last 0x20AC. An empty text passes.
bool TextChecks::IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The last byte of the sequence sits at i + extra, so this keeps the loop below from
        // reading past a text that is cut short.
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by the count of continuation bytes: a value below the entry would have fitted a
        // shorter form. C0 80 decodes to 0, which is under 0x80, and is refused.
        static constexpr uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

namespace {

// The bytes of the control character at `i` (1 or 2), or 0 when there is none. U+0080 to U+009F are written
// 0xC2 0x80 to 0xC2 0x9F.
size_t ControlAt(std::string_view text, size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return 1;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return 2;
    return 0;
}

}  // namespace

bool TextChecks::HasControl(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (ControlAt(text, i) > 0) return true;
    return false;
}

std::string TextChecks::ControlsAsSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t control = ControlAt(text, i);
        out += control > 0 ? ' ' : text[i];
        // A C1 control takes two bytes but becomes one space, so its second byte is skipped.
        if (control == 2) ++i;
    }
    return out;
}

size_t TextChecks::Utf16Length(std::string_view text) {
    size_t units = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes add nothing, so a sequence counts once, at its lead byte.
        if ((byte & 0xC0) != 0x80) ++units;
        // A four-byte sequence is a surrogate pair in UTF-16.
        if ((byte & 0xF8) == 0xF0) ++units;
    }
    return units;
}

std::optional<int64_t> TextChecks::DecimalInteger(std::string_view text, int64_t min, int64_t max) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first byte that is no digit, so "12a" is caught by the end check; a
    // number too large for 64 bits is caught by the error code.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

// An empty piece is no number, so "", "1||2" and "1|2|" are refused, while "1|-2" has two pieces
// and passes if maxPieces allows them.
bool TextChecks::IsIntegerList(std::string_view text, size_t maxPieces) {
    size_t pieces = 0;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        const std::string_view piece = text.substr(start, bar == std::string_view::npos ? bar : bar - start);
        if (!DecimalInteger(piece, INT32_MIN, INT32_MAX) || ++pieces > maxPieces) return false;
        if (bar == std::string_view::npos) return true;
        start = bar + 1;
    }
}

bool TextChecks::IsBase64(std::string_view text) {
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (letter) continue;
        // Padding only in the last two places, and nothing but padding after it.
        if (c != '=' || i + 2 < text.size()) return false;
        if (i + 1 < text.size() && text[i + 1] != '=') return false;
    }
    return true;
}

}  // namespace tbserver
