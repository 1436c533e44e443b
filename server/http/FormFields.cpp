/*
 * Looks up one field in "a=1&b=2" text and decodes its value. Find walks the pairs and passes the
 * first match to Decode, so a missing field and a malformed value both give none.
 */
#include "server/http/FormFields.h"

namespace tbserver {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> FormFields::Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must be present: "%4" fails, while "%41" gives 4 * 16 + 1 = 65, "A".
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> FormFields::Find(std::string_view fields, std::string_view name) {
    // `start` may equal the size, after a trailing "&" or for empty input; that last pair is
    // empty.
    for (size_t start = 0; start <= fields.size();) {
        const size_t amp = fields.find('&', start);
        const std::string_view pair = fields.substr(start, amp == std::string_view::npos ? amp : amp - start);
        const size_t equals = pair.find('=');
        // Names are compared undecoded, and a pair without "=" is all name, with an empty value.
        const std::string_view key = pair.substr(0, equals);
        if (key == name) return Decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return std::nullopt;
}

}  // namespace tbserver
