#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tbserver {

// Fields of a URL query or of an "application/x-www-form-urlencoded" body: "name=value" pairs joined by "&", with
// "+" for a space and "%XX" for a byte.
class FormFields {
public:
    // The decoded value of the first field of this name; none when it is absent or badly escaped.
    static std::optional<std::string> Find(std::string_view fields, std::string_view name);
    // "%XX" and "+" decoded; none for a "%" not followed by two hexadecimal digits.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace tbserver
