#include "engine/text/CaseMapping.h"

#include <utf8proc.h>

#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

template <typename Map>
std::string MapCodePoints(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t cp = DecodeUtf8(text, pos);
        AppendUtf8(out, static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(cp))));
    }
    return out;
}

}  // namespace

std::string ToUpper(std::string_view text) {
    // The library gives ß the capital ẞ, which the platform's invariant upper case does not: ß stays itself.
    return MapCodePoints(text, [](utf8proc_int32_t cp) { return cp == 0xDF ? cp : utf8proc_toupper(cp); });
}

std::string ToLower(std::string_view text) {
    return MapCodePoints(text, utf8proc_tolower);
}

}  // namespace engine::text
