#pragma once

#include <string>
#include <string_view>

#include "engine/text/DecimalNumber.h"

namespace engine::text {

// Writes a number with a custom pattern of the platform's numeric formats, culture-invariant:
// - "0" a digit that is always written, "#" a digit written only when significant: "#0" of 0 is "0", "##.##" of 0
//   is "" and of 0.5 is ".5", "00" of 7 is "07"; integer digits beyond the placeholders are all written.
// - "." the decimal point (the first one counts), written only when a fraction digit follows it.
// - "," between integer placeholders groups thousands ("#,##0"); directly before the point or the end it divides
//   by 1000 per comma.
// - "%" multiplies by 100 and is written in place.
// - text in single or double quotes, and one character after a backslash, is copied as it stands; so is any
//   other character.
// - ";" separates sections for positive, negative and zero values; a negative section supplies its own sign,
//   and a value that rounds to zero in its section is written with the zero section when there is one.
// Rounding is half away from zero at the last placeholder. Exponent notation is not supported: "E" and "e" are
// copied like other characters.
std::string FormatCustomNumber(DecimalNumber number, std::string_view pattern);

}  // namespace engine::text
