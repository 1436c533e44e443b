#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// Composite formatting with numbered placeholders, as the platform's translations are written:
// FormatPlaceholders("a {0} b {1}", {"x", "y"}) == "a x b y". "{{" and "}}" stand for literal braces. A placeholder
// is {index[,alignment][:format]}: a positive alignment pads the argument on the left with blanks to that many
// UTF-16 units, a negative one on the right; the format part is accepted and ignored, since every argument is
// already text. An argument may be used any number of times, or not at all.
//
// Throws std::runtime_error with "Input string was not in a correct format." for a malformed pattern (an unclosed
// or empty placeholder, a lone "}", an index that is not a number), and with "Index (zero based) must be greater
// than or equal to zero and less than the size of the argument list." for an index without an argument.
std::string FormatPlaceholders(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace engine::text
