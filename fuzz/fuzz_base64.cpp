// Feeds arbitrary text to the strict Base64 decoder: whatever it accepts must encode back to the same text, and
// the bytes themselves must survive encoding and decoding.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/io/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::io::Base64;
    const std::span<const uint8_t> bytes(data, size);
    if (Base64::Decode(Base64::Encode(bytes)) != std::vector<uint8_t>(bytes.begin(), bytes.end())) std::abort();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        if (Base64::Encode(Base64::Decode(text)) != text) std::abort();
    } catch (const engine::io::Base64Error&) {
    }
    return 0;
}
