/*
 * Fills numbered placeholders in a pattern with argument texts. FormatPlaceholders copies literal
 * text through, folds doubled braces, and at a single "{" hands its position to AppendPlaceholder,
 * which parses the placeholder, appends the padded argument and moves that shared position past
 * the closing brace. Malformed input throws, so a partly filled text is never returned.
 */
#include "engine/text/Placeholders.h"

#include <stdexcept>

#include "engine/text/Utf16.h"

namespace engine::text {
namespace {

// Checked after each digit, so the running value stays below a million and the next multiplication
// by ten cannot overflow; it also caps the alignment at 999999.
constexpr size_t IndexLimit = 1000000;

[[noreturn]] void Malformed() {
    throw std::runtime_error("Input string was not in a correct format.");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the rest of a placeholder after its "{" and appends the argument; pos ends past the closing "}".
void AppendPlaceholder(std::string& out, std::string_view pattern, size_t& pos, const std::vector<std::string>& args) {
    // Reading past the end yields a zero character, which none of the checks accept, so a
    // truncated pattern ends in Malformed.
    const auto at = [&](size_t i) { return i < pattern.size() ? pattern[i] : '\0'; };
    const auto skipBlanks = [&] {
        while (at(pos) == ' ')
            ++pos;
    };

    if (!IsDigit(at(pos))) Malformed();
    size_t index = 0;
    while (IsDigit(at(pos))) {
        index = index * 10 + static_cast<size_t>(at(pos) - '0');
        if (index >= IndexLimit) Malformed();
        ++pos;
    }
    skipBlanks();

    long alignment = 0;
    if (at(pos) == ',') {
        ++pos;
        skipBlanks();
        const bool left = at(pos) == '-';
        if (left) ++pos;
        if (!IsDigit(at(pos))) Malformed();
        while (IsDigit(at(pos))) {
            alignment = alignment * 10 + (at(pos) - '0');
            if (alignment >= static_cast<long>(IndexLimit)) Malformed();
            ++pos;
        }
        if (left) alignment = -alignment;
        skipBlanks();
    }

    if (at(pos) == ':') {
        ++pos;
        for (;;) {
            if (pos >= pattern.size()) Malformed();
            const char c = pattern[pos];
            // A doubled brace belongs to the format and is skipped as a pair; a single one ends
            // it, and a single "{" then fails the closing check below.
            if (c == '}' || c == '{') {
                if (at(pos + 1) != c) break;
                pos += 2;
                continue;
            }
            ++pos;
        }
    }
    if (at(pos) != '}') Malformed();
    ++pos;

    if (index >= args.size()) {
        throw std::runtime_error(
            "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    }
    const std::string& value = args[index];
    const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    const size_t length = Utf16Length(value);
    const size_t padding = width > length ? width - length : 0;
    if (alignment > 0) out.append(padding, ' ');
    out += value;
    if (alignment < 0) out.append(padding, ' ');
}

}  // namespace

std::string FormatPlaceholders(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    size_t pos = 0;
    while (pos < pattern.size()) {
        const char c = pattern[pos];
        if (c == '{' || c == '}') {
            // Pairs are taken first, from the left: "{{{0}}}" with "x" gives "{", then the
            // argument, then "}", so "{x}".
            const bool doubled = pos + 1 < pattern.size() && pattern[pos + 1] == c;
            if (doubled) {
                out.push_back(c);
                pos += 2;
            } else if (c == '}') {
                Malformed();
            } else {
                ++pos;
                AppendPlaceholder(out, pattern, pos, args);
            }
            continue;
        }
        out.push_back(c);
        ++pos;
    }
    return out;
}

}  // namespace engine::text
