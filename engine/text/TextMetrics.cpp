/*
 * Measures and wraps text in unscaled font units, turning them into widths only when a run of like
 * glyphs is summed. Paragraphs decodes the text into glyphs that carry their advance, size and
 * place in the text; Wrap cuts each paragraph into glyph ranges; InkEnd trims the blanks at their
 * ends. WrapLines turns these ranges into strings and Lines into code point spans with width and
 * size, from which the wrapping PreferredSize takes its totals. The unwrapped one measures whole
 * paragraphs through the same helpers, so both agree on blanks and line heights.
 */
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

// Both ends belong to the range.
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

// This covers all control characters below U+0020, the tab among them, so AdvanceUnits has to
// handle the tab before asking here.
bool IsZeroWidth(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || InRanges(ZeroWidth, cp);
}

// The narrow set comes first because it holds the capital I, which would otherwise count as wide.
// The test for ASCII guards the cast to char: U+0120 would be cut to 0x20 and pass for a blank.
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

// Depends on Loaded() just as AdvanceUnits does, so that an advance is always divided by the scale
// it was given in, be it the font's or the table's.
int32_t UnitsPerEm(const Font::Face& face) {
    return face.font->Loaded() ? face.font->UnitsPerEm() : TableUnitsPerEm;
}

int32_t AdvanceUnits(char32_t cp, const Font::Face& face) {
    if (cp == '\t') return 4 * AdvanceUnits(' ', face);
    if (IsZeroWidth(cp)) return 0;
    return face.font->Loaded() ? face.font->AdvanceUnits(cp) : TableUnits(cp);
}

// For example 11 table units at size 40 with 20 units per em are 11 × 40 ÷ 20 = 22.
float ToWidth(int64_t units, float fontSize, int32_t unitsPerEm) {
    return static_cast<float>(units) * fontSize / static_cast<float>(unitsPerEm);
}

// One decoded character. Bytes serve to cut the text, code point indices to look up styles and
// report spans; the two differ as soon as a character takes more than one byte.
struct Glyph {
    char32_t codePoint;
    size_t begin, end;  // bytes of the text
    size_t index;       // code points of the text before it
    int32_t units;
    float size;
    int32_t unitsPerEm;
    bool embolden;
};

// Units may be summed only at one size and scale, and the bold extra is worked out per run, so all
// three must match.
bool SameRun(const Glyph& a, const Glyph& b) {
    return a.size == b.size && a.unitsPerEm == b.unitsPerEm && a.embolden == b.embolden;
}

// Adds up widths run by run: glyphs of one size and face are summed in whole design units and scaled once, so a
// plain text measures exactly as units × size ÷ units per em.
struct Pen {
    // Width of the runs already closed; the open run is held in the fields below and is not
    // included.
    float done = 0;
    int64_t units = 0;
    int64_t inked = 0;  // glyphs that take room, which a made-up bold face widens
    // First glyph of the open run, standing for the size and face of all of it. It is borrowed, so
    // the glyph must outlive its use by the pen.
    const Glyph* run = nullptr;

    void Add(const Glyph& g) {
        if (run && !SameRun(*run, g)) Flush();
        if (!run) run = &g;
        units += g.units;
        inked += g.units > 0;
    }
    void Flush() {
        // The width has to be taken before the sums and the run are cleared, since it is computed
        // from them.
        done = Width();
        units = inked = 0;
        run = nullptr;
    }
    float Width() const {
        if (!run) return done;
        const float bold = run->embolden ? static_cast<float>(inked) * run->size * Font::EmboldenEms : 0.0f;
        return done + ToWidth(units, run->size, run->unitsPerEm) + bold;
    }
    // Tries the glyph on a copy, so the caller can still wrap before it without having to undo
    // anything.
    float WidthWith(const Glyph& g) const {
        Pen p = *this;
        p.Add(g);
        return p.Width();
    }
};

bool IsBlank(char32_t cp) {
    return cp == ' ' || cp == '\t';
}

struct Paragraph {
    // Gives an empty paragraph a position, as it has no glyph to take one from.
    size_t startIndex = 0;  // code points before it
    std::vector<Glyph> glyphs;
};

// Code points beyond the given styles are regular, and a size of zero or less means the text's own
// size; bold and italic are kept in that case.
TextMetrics::CharStyle StyleAt(TextMetrics::Styles styles, size_t index, float fontSize) {
    TextMetrics::CharStyle style = index < styles.size() ? styles[index] : TextMetrics::CharStyle{};
    if (style.size <= 0.0f) style.size = fontSize;
    return style;
}

// Splits at "\n" and decodes each line; every text has at least one line.
std::vector<Paragraph> Paragraphs(std::string_view text, float fontSize, TextMetrics::Styles styles) {
    std::vector<Paragraph> lines(1);
    size_t index = 0;
    // The index also advances over a line break, because styles and spans count it: in "a\nb" the
    // second paragraph starts at 2. DecodeUtf8 moves the byte position.
    for (size_t pos = 0; pos < text.size(); ++index) {
        const size_t begin = pos;
        const char32_t cp = DecodeUtf8(text, pos);
        if (cp == '\n') {
            lines.emplace_back().startIndex = index + 1;
            continue;
        }
        const TextMetrics::CharStyle style = StyleAt(styles, index, fontSize);
        const Font::Face face = Font::ForStyle(style.bold, style.italic);
        lines.back().glyphs.push_back(
            {cp, begin, pos, index, AdvanceUnits(cp, face), style.size, UnitsPerEm(face), face.embolden});
    }
    return lines;
}

// The glyphs [first, last) without the blanks at their end.
size_t InkEnd(const std::vector<Glyph>& glyphs, size_t first, size_t last) {
    // A range of nothing but blanks shrinks to empty, so such a line has width 0.
    while (last > first && IsBlank(glyphs[last - 1].codePoint))
        --last;
    return last;
}

float InkWidth(const std::vector<Glyph>& glyphs, size_t first, size_t last) {
    Pen pen;
    for (size_t i = first; i < InkEnd(glyphs, first, last); ++i)
        pen.Add(glyphs[i]);
    return pen.Width();
}

// Starting from the text's size keeps an empty line at full height. Given a line's whole range,
// this counts trailing blanks too, though they add no width.
float LargestSize(const std::vector<Glyph>& glyphs, size_t first, size_t last, float fontSize) {
    float size = fontSize;
    for (size_t i = first; i < last; ++i)
        size = std::max(size, glyphs[i].size);
    return size;
}

// The range includes the blanks hanging at its end, so the next line starts exactly at last; users
// trim it with InkEnd.
struct WrappedLine {
    size_t first, last;  // glyph indices
};

// Greedy wrapping. With characters 1 wide and a limit of 4, "ab cd" has a break noted at 3 after
// the blank; "d" would make 5, so the lines are [0, 3) and [3, 5). The loop tests at its end so
// that an empty paragraph still gives one line.
std::vector<WrappedLine> Wrap(const std::vector<Glyph>& glyphs, float maxWidth) {
    std::vector<WrappedLine> lines;
    size_t start = 0;
    do {
        Pen pen;
        size_t breakAt = start;  // where the next line would start if this one were wrapped now
        size_t end = glyphs.size();
        for (size_t i = start; i < glyphs.size(); ++i) {
            const Glyph& g = glyphs[i];
            if (IsBlank(g.codePoint)) {
                // Blanks hang past the edge; the line may be wrapped after them.
                pen.Add(g);
                breakAt = i + 1;
                continue;
            }
            const bool full = IsFullWidth(g.codePoint);
            // Noted before the fit test, so that a full-width character that does not fit moves to
            // the next line by itself; the break after it is noted only once it has been added.
            if (full && i > start) breakAt = i;
            // The first glyph is accepted at any width. This makes every line advance and the
            // outer loop end, even for a limit of 0.
            if (i > start && pen.WidthWith(g) > maxWidth) {
                // Without a break in the line the word is cut here: "abcde" at 1 each and a limit
                // of 3 gives "abc" and "de".
                end = breakAt > start ? breakAt : i;
                break;
            }
            pen.Add(g);
            if (full) breakAt = i + 1;
        }
        lines.push_back({start, end});
        start = end;
    } while (start < glyphs.size());
    return lines;
}

std::string Slice(std::string_view text, const std::vector<Glyph>& glyphs, WrappedLine line) {
    const size_t last = InkEnd(glyphs, line.first, line.last);
    if (last == line.first) return {};
    return SanitizeUtf8(text.substr(glyphs[line.first].begin, glyphs[last - 1].end - glyphs[line.first].begin));
}

}  // namespace

float TextMetrics::Advance(char32_t codePoint, float fontSize) {
    return Advance(codePoint, CharStyle{fontSize});
}

// Matches what Pen gives for a single glyph: a tab is four blanks wide but gets the bold extra
// once. The style's size is used as it is, with no fallback for 0.
float TextMetrics::Advance(char32_t codePoint, const CharStyle& style) {
    const Font::Face face = Font::ForStyle(style.bold, style.italic);
    const int32_t units = AdvanceUnits(codePoint, face);
    const float bold = face.embolden && units > 0 ? style.size * Font::EmboldenEms : 0.0f;
    return ToWidth(units, style.size, UnitsPerEm(face)) + bold;
}

float TextMetrics::LineHeight(float fontSize) {
    return LineHeightEms * fontSize;
}

float TextMetrics::Width(std::string_view text, float fontSize) {
    return PreferredSize(text, fontSize).x;
}

std::vector<std::string> TextMetrics::WrapLines(std::string_view text, float fontSize, float maxWidth) {
    std::vector<std::string> out;
    for (const Paragraph& paragraph : Paragraphs(text, fontSize, {})) {
        for (const WrappedLine& line : Wrap(paragraph.glyphs, maxWidth))
            out.push_back(Slice(text, paragraph.glyphs, line));
    }
    return out;
}

std::vector<TextMetrics::LineSpan> TextMetrics::Lines(std::string_view text, float fontSize, float maxWidth,
                                                      Styles styles) {
    std::vector<LineSpan> out;
    for (const Paragraph& paragraph : Paragraphs(text, fontSize, styles)) {
        const auto& glyphs = paragraph.glyphs;
        for (const WrappedLine& line : Wrap(glyphs, maxWidth)) {
            const size_t last = InkEnd(glyphs, line.first, line.last);
            LineSpan span;
            // For "ab\n\ncd" the empty middle line is reported as [3, 3). A line of blanks only is
            // also empty, placed at its first blank.
            span.first = line.first < glyphs.size() ? glyphs[line.first].index : paragraph.startIndex;
            span.last = last > line.first ? glyphs[last - 1].index + 1 : span.first;
            span.width = InkWidth(glyphs, line.first, line.last);
            span.size = LargestSize(glyphs, line.first, line.last, fontSize);
            out.push_back(span);
        }
    }
    return out;
}

namespace {
// Lines of the text's own size are counted and multiplied, so a plain text is exactly lines × 1.2 sizes high.
struct Height {
    float fontSize;
    int plainLines = 0;
    float taller = 0;
    void Add(float size) {
        if (size == fontSize)
            ++plainLines;
        else
            taller += TextMetrics::LineHeight(size);
    }
    float Total() const { return TextMetrics::LineHeight(fontSize) * static_cast<float>(plainLines) + taller; }
};
}  // namespace

// Each paragraph is measured as one line, so only the blanks at its end are left out, and the
// tallest glyph sets its height.
Vector2 TextMetrics::PreferredSize(std::string_view text, float fontSize, Styles styles) {
    float widest = 0;
    Height height{fontSize};
    for (const Paragraph& paragraph : Paragraphs(text, fontSize, styles)) {
        const auto& glyphs = paragraph.glyphs;
        widest = std::max(widest, InkWidth(glyphs, 0, glyphs.size()));
        height.Add(LargestSize(glyphs, 0, glyphs.size(), fontSize));
    }
    return {widest, height.Total()};
}

Vector2 TextMetrics::PreferredSize(std::string_view text, float fontSize, float wrapWidth, Styles styles) {
    float widest = 0;
    Height height{fontSize};
    for (const LineSpan& line : Lines(text, fontSize, wrapWidth, styles)) {
        widest = std::max(widest, line.width);
        height.Add(line.size);
    }
    return {widest, height.Total()};
}

}  // namespace engine::text
