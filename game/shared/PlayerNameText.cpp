/*
 * Cleans, cuts and counts names by decoding UTF-8 to code points, working on those, and encoding
 * the result again.
 */
#include "game/shared/PlayerNameText.h"

#include "engine/text/CharacterClass.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <vector>

namespace {

// Tabs and line breaks are missing here because Clean removes control characters before it trims.
bool IsBlank(char32_t c) {
    return c == U' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> codePoints;
    // DecodeUtf8 moves pos forward itself, which is what ends the loop.
    for (size_t pos = 0; pos < text.size();)
        codePoints.push_back(engine::text::DecodeUtf8(text, pos));
    return codePoints;
}

std::string Encode(const std::vector<char32_t>& codePoints, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i)
        engine::text::AppendUtf8(out, codePoints[i]);
    return out;
}

}  // namespace

std::string PlayerNameText::Clean(std::string_view text) {
    std::vector<char32_t> codePoints = Decode(text);
    std::erase_if(codePoints, engine::text::IsControlOrFormat);
    size_t begin = 0;
    size_t end = codePoints.size();
    while (begin < end && IsBlank(codePoints[begin]))
        ++begin;
    // Leading blanks are already skipped and do not count towards the limit. If the 24th character
    // kept is a blank, the trim below leaves 23.
    if (end - begin > MaxLength) end = begin + MaxLength;
    while (end > begin && IsBlank(codePoints[end - 1]))
        --end;
    return Encode(codePoints, begin, end);
}

// Unlike Clean, keeps blanks and control characters.
std::string PlayerNameText::Cap(std::string_view text, size_t maxLength) {
    const std::vector<char32_t> codePoints = Decode(text);
    return Encode(codePoints, 0, std::min(codePoints.size(), maxLength));
}

size_t PlayerNameText::Length(std::string_view text) {
    return Decode(text).size();
}
