#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

class Base64Error : public std::runtime_error {
public:
    explicit Base64Error(const std::string& message) : std::runtime_error("Base64: " + message) {}
};

// Base64 with the standard alphabet and padding, without line breaks.
class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> data);
    // Accepts only what Encode produces: a length that is a multiple of 4, alphabet characters only (no blanks or
    // line breaks), "=" only as the last one or two characters, and zero bits in the padding. Anything else throws
    // Base64Error.
    static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace engine::io
