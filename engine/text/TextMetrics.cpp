#include "engine/text/TextMetrics.h"

#include <utf8proc.h>

#include <algorithm>

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

// The old fixed table, in twentieths of the font size: used only when the font file cannot be loaded, so that
// self-sizing widgets still get sensible sizes.
constexpr int32_t TableUnitsPerEm = 20;
constexpr int32_t NarrowUnits = 6;
constexpr int32_t NormalUnits = 11;
constexpr int32_t WideUnits = 16;
constexpr int32_t FullUnits = 20;

struct Range {
    char32_t first, last;
};

constexpr Range ZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},   {0x2060, 0x2064},
    {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

constexpr Range FullWidth[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
};

template <size_t N>
bool InRanges(const Range (&ranges)[N], char32_t cp) {
    return std::any_of(ranges, ranges + N, [cp](const Range& r) { return cp >= r.first && cp <= r.last; });
}

bool IsFullWidth(char32_t cp) {
    return InRanges(FullWidth, cp);
}

bool IsZeroWidth(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || InRanges(ZeroWidth, cp);
}

int32_t TableUnits(char32_t cp) {
    if (cp < 0x80 &&
        std::string_view(" !'(),-./:;[]`{|}fijlrtI").find(static_cast<char>(cp)) != std::string_view::npos) {
        return NarrowUnits;
    }
    if (cp < 0x80 && std::string_view("mw@%").find(static_cast<char>(cp)) != std::string_view::npos) return WideUnits;
    if (IsFullWidth(cp)) return FullUnits;
    if (utf8proc_category(static_cast<utf8proc_int32_t>(cp)) == UTF8PROC_CATEGORY_LU) return WideUnits;
    return NormalUnits;
}

int32_t UnitsPerEm() {
    Font& font = Font::Default();
    return font.Loaded() ? font.UnitsPerEm() : TableUnitsPerEm;
}

int32_t AdvanceUnits(char32_t cp) {
    if (cp == '\t') return 4 * AdvanceUnits(' ');
    if (IsZeroWidth(cp)) return 0;
    Font& font = Font::Default();
    return font.Loaded() ? font.AdvanceUnits(cp) : TableUnits(cp);
}

float ToWidth(int64_t units, float fontSize) {
    return static_cast<float>(units) * fontSize / static_cast<float>(UnitsPerEm());
}

struct Glyph {
    char32_t codePoint;
    size_t begin, end;  // bytes of the text
    int32_t units;
};

bool IsBlank(char32_t cp) {
    return cp == ' ' || cp == '\t';
}

// Splits at "\n" and decodes each line; every text has at least one line.
std::vector<std::vector<Glyph>> Paragraphs(std::string_view text) {
    std::vector<std::vector<Glyph>> lines(1);
    for (size_t pos = 0; pos < text.size();) {
        const size_t begin = pos;
        const char32_t cp = DecodeUtf8(text, pos);
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        lines.back().push_back({cp, begin, pos, AdvanceUnits(cp)});
    }
    return lines;
}

// Units of glyphs [first, last) without the blanks at their end.
int64_t InkUnits(const std::vector<Glyph>& glyphs, size_t first, size_t last) {
    while (last > first && IsBlank(glyphs[last - 1].codePoint))
        --last;
    int64_t units = 0;
    for (size_t i = first; i < last; ++i)
        units += glyphs[i].units;
    return units;
}

struct WrappedLine {
    size_t first, last;  // glyph indices
};

std::vector<WrappedLine> Wrap(const std::vector<Glyph>& glyphs, float fontSize, float maxWidth) {
    std::vector<WrappedLine> lines;
    size_t start = 0;
    do {
        int64_t units = 0;
        size_t breakAt = start;  // where the next line would start if this one were wrapped now
        size_t end = glyphs.size();
        for (size_t i = start; i < glyphs.size(); ++i) {
            const Glyph& g = glyphs[i];
            if (IsBlank(g.codePoint)) {
                // Blanks hang past the edge; the line may be wrapped after them.
                units += g.units;
                breakAt = i + 1;
                continue;
            }
            const bool full = IsFullWidth(g.codePoint);
            if (full && i > start) breakAt = i;
            if (i > start && ToWidth(units + g.units, fontSize) > maxWidth) {
                end = breakAt > start ? breakAt : i;
                break;
            }
            units += g.units;
            if (full) breakAt = i + 1;
        }
        lines.push_back({start, end});
        start = end;
    } while (start < glyphs.size());
    return lines;
}

std::string Slice(std::string_view text, const std::vector<Glyph>& glyphs, WrappedLine line) {
    size_t last = line.last;
    while (last > line.first && IsBlank(glyphs[last - 1].codePoint))
        --last;
    if (last == line.first) return {};
    return SanitizeUtf8(text.substr(glyphs[line.first].begin, glyphs[last - 1].end - glyphs[line.first].begin));
}

}  // namespace

float TextMetrics::Advance(char32_t codePoint, float fontSize) {
    return ToWidth(AdvanceUnits(codePoint), fontSize);
}

float TextMetrics::LineHeight(float fontSize) {
    return LineHeightEms * fontSize;
}

float TextMetrics::Width(std::string_view text, float fontSize) {
    return PreferredSize(text, fontSize).x;
}

std::vector<std::string> TextMetrics::WrapLines(std::string_view text, float fontSize, float maxWidth) {
    std::vector<std::string> out;
    for (const auto& glyphs : Paragraphs(text)) {
        for (const WrappedLine& line : Wrap(glyphs, fontSize, maxWidth))
            out.push_back(Slice(text, glyphs, line));
    }
    return out;
}

Vector2 TextMetrics::PreferredSize(std::string_view text, float fontSize) {
    const auto paragraphs = Paragraphs(text);
    int64_t widest = 0;
    for (const auto& glyphs : paragraphs)
        widest = std::max(widest, InkUnits(glyphs, 0, glyphs.size()));
    return {ToWidth(widest, fontSize), LineHeight(fontSize) * static_cast<float>(paragraphs.size())};
}

Vector2 TextMetrics::PreferredSize(std::string_view text, float fontSize, float wrapWidth) {
    int64_t widest = 0;
    int64_t lineCount = 0;
    for (const auto& glyphs : Paragraphs(text)) {
        for (const WrappedLine& line : Wrap(glyphs, fontSize, wrapWidth)) {
            widest = std::max(widest, InkUnits(glyphs, line.first, line.last));
            ++lineCount;
        }
    }
    return {ToWidth(widest, fontSize), LineHeight(fontSize) * static_cast<float>(lineCount)};
}

}  // namespace engine::text
