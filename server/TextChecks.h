#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tbserver {

// Checks of the texts that arguments carry.
class TextChecks {
public:
    // Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool IsUtf8(std::string_view text);
    // Holds a control character: C0 (below U+0020), DEL or C1 (U+0080 to U+009F). The text must be UTF-8.
    static bool HasControl(std::string_view text);
    // The text with each control character (as above) replaced by a space.
    static std::string ControlsAsSpaces(std::string_view text);
    // The length in UTF-16 units, as the game measures its texts; the text must be UTF-8.
    static size_t Utf16Length(std::string_view text);
    // A decimal whole number written plainly ("-?digits"), within the range; none otherwise.
    static std::optional<int64_t> DecimalInteger(std::string_view text, int64_t min, int64_t max);
    // Decimal 32-bit numbers joined by "|", between 1 and `maxPieces` of them.
    static bool IsIntegerList(std::string_view text, size_t maxPieces);
    // The standard Base64 alphabet with its padding, in whole groups of four.
    static bool IsBase64(std::string_view text);
};

}  // namespace tbserver
