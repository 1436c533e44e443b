/*
 * Stores the integer XORed with a fresh key; Value applies that key again.
 */
#include "game/core/common/SInt.h"

#include "engine/text/NumberFormat.h"
#include "game/core/store/MaskKey.h"

void SInt::SetValue(int32_t value) {
    offset = Korvalde::NextMaskKey(offset);
    _Value = value ^ offset;
}

std::string SInt::ToString() const {
    return engine::text::FormatNumber(Value());
}
