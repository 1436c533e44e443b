/*
 * Classifies code points by the general category utf8proc reports, turning away values beyond
 * Unicode's range first.
 */
#include "engine/text/CharacterClass.h"

#include <utf8proc.h>

namespace engine::text {

bool IsControlOrFormat(char32_t codePoint) {
    // char32_t can hold values past the last code point, and the largest would turn negative in
    // the signed cast below.
    if (codePoint > 0x10FFFF) return false;
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
    return category == UTF8PROC_CATEGORY_CC || category == UTF8PROC_CATEGORY_CF;
}

bool IsLetter(char32_t codePoint) {
    if (codePoint > 0x10FFFF) return false;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(codePoint))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
            return true;
        default:
            return false;
    }
}

}  // namespace engine::text
