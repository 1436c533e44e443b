#include "engine/text/CustomNumberFormat.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace engine::text {
namespace {

constexpr int32_t GroupSize = 3;

bool IsQuote(char c) {
    return c == '\'' || c == '"';
}

// Start of section 1 (negative) or 2 (zero) of a pattern; 0, the first section, when that section is missing or
// empty.
size_t FindSection(std::string_view pattern, int section) {
    if (section == 0) return 0;
    size_t src = 0;
    while (src < pattern.size()) {
        const char c = pattern[src++];
        if (IsQuote(c)) {
            while (src < pattern.size() && pattern[src++] != c) {
            }
        } else if (c == '\\') {
            if (src < pattern.size()) ++src;
        } else if (c == ';') {
            if (--section != 0) continue;
            if (src < pattern.size() && pattern[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

// What one section of a pattern asks for, counted in digit placeholders from its left.
struct SectionLayout {
    int32_t digitCount = 0;
    int32_t decimalPos = -1;
    int32_t firstZero = INT_MAX;  // placeholder index of the first "0"
    int32_t lastZero = 0;         // placeholder count up to and including the last "0"
    int32_t scaleAdjust = 0;      // powers of ten from "%" and scaling commas
    bool groups = false;
};

SectionLayout ScanSection(std::string_view pattern, size_t src) {
    SectionLayout s;
    int32_t commaPos = -1;
    int32_t commaCount = 0;
    while (src < pattern.size() && pattern[src] != ';') {
        const char c = pattern[src++];
        switch (c) {
            case '#':
                ++s.digitCount;
                break;
            case '0':
                if (s.firstZero == INT_MAX) s.firstZero = s.digitCount;
                s.lastZero = ++s.digitCount;
                break;
            case '.':
                if (s.decimalPos < 0) s.decimalPos = s.digitCount;
                break;
            case ',':
                // Commas that follow each other without a placeholder between them scale together; a comma anywhere
                // else among the integer placeholders turns grouping on.
                if (s.digitCount > 0 && s.decimalPos < 0) {
                    if (commaPos >= 0) {
                        if (commaPos == s.digitCount) {
                            ++commaCount;
                            break;
                        }
                        s.groups = true;
                    }
                    commaPos = s.digitCount;
                    commaCount = 1;
                }
                break;
            case '%':
                s.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < pattern.size() && pattern[src++] != c) {
                }
                break;
            case '\\':
                if (src < pattern.size()) ++src;
                break;
            default:
                break;
        }
    }
    if (s.decimalPos < 0) s.decimalPos = s.digitCount;
    if (commaPos >= 0) {
        if (commaPos == s.decimalPos) {
            s.scaleAdjust -= commaCount * 3;
        } else {
            s.groups = true;
        }
    }
    return s;
}

}  // namespace

std::string FormatCustomNumber(DecimalNumber number, std::string_view pattern) {
    size_t section = FindSection(pattern, number.IsZero() ? 2 : (number.negative ? 1 : 0));
    SectionLayout layout;
    for (;;) {
        layout = ScanSection(pattern, section);
        if (number.IsZero()) break;
        number.scale += layout.scaleAdjust;
        number.RoundAt(number.scale + layout.digitCount - layout.decimalPos);
        if (!number.IsZero()) break;
        const size_t zeroSection = FindSection(pattern, 2);
        if (zeroSection == section) break;
        section = zeroSection;
    }
    if (number.IsZero()) number.scale = 0;

    const std::string& digits = number.digits;
    // Integer placeholders from the first "0" on are always written; fraction placeholders up to the last "0" too.
    // Both are counted as positions relative to the decimal point (digPos below counts down through zero there).
    const int32_t forcedInteger = layout.firstZero < layout.decimalPos ? layout.decimalPos - layout.firstZero : 0;
    const int32_t forcedFraction = layout.lastZero > layout.decimalPos ? layout.decimalPos - layout.lastZero : 0;
    int32_t digPos = std::max(number.scale, layout.decimalPos);
    // Positive: integer digits beyond the placeholders, written at the first one; negative: placeholders that have
    // no integer digit of the number.
    int32_t adjust = number.scale - layout.decimalPos;

    // Digit positions (counted from the point) after which a group separator follows, the highest last.
    std::vector<int32_t> separators;
    if (layout.groups) {
        const int32_t written = digPos + std::min(adjust, 0);
        const int32_t integerDigits = std::max(forcedInteger, written);
        for (int32_t at = GroupSize; integerDigits > at; at += GroupSize)
            separators.push_back(at);
    }

    std::string out;
    if (number.negative && section == 0) out.push_back('-');

    size_t cur = 0;
    bool decimalWritten = false;
    const auto separatorAfterDigit = [&] {
        if (!separators.empty() && digPos > 1 && digPos == separators.back() + 1) {
            out.push_back(',');
            separators.pop_back();
        }
    };

    size_t src = section;
    while (src < pattern.size() && pattern[src] != ';') {
        const char c = pattern[src++];
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            for (; adjust > 0; --adjust, --digPos) {
                out.push_back(cur < digits.size() ? digits[cur++] : '0');
                separatorAfterDigit();
            }
        }
        switch (c) {
            case '#':
            case '0': {
                char digit = 0;
                if (adjust < 0) {
                    ++adjust;
                    if (digPos <= forcedInteger) digit = '0';
                } else if (cur < digits.size()) {
                    digit = digits[cur++];
                } else if (digPos > forcedFraction) {
                    digit = '0';
                }
                if (digit != 0) {
                    out.push_back(digit);
                    separatorAfterDigit();
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                if (forcedFraction < 0 || (layout.decimalPos < layout.digitCount && cur < digits.size())) {
                    out.push_back('.');
                    decimalWritten = true;
                }
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < pattern.size() && pattern[src] != c)
                    out.push_back(pattern[src++]);
                if (src < pattern.size()) ++src;
                break;
            case '\\':
                if (src < pattern.size()) out.push_back(pattern[src++]);
                break;
            default:
                out.push_back(c);
                break;
        }
    }
    return out;
}

}  // namespace engine::text
