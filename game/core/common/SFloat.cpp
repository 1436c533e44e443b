/*
 * XORs the float's bits with a key; XOR with the same key restores them exactly.
 */
#include "game/core/common/SFloat.h"

#include "engine/text/NumberFormat.h"
#include "game/core/store/MaskKey.h"

#include <bit>

float SFloat::Value() const {
    return std::bit_cast<float>(_Value ^ static_cast<uint32_t>(offset));
}

void SFloat::SetValue(float value) {
    // Value reads this key, so key and pattern must change together.
    offset = Korvalde::NextMaskKey(offset);
    _Value = std::bit_cast<uint32_t>(value) ^ static_cast<uint32_t>(offset);
}

std::string SFloat::ToString() const {
    return engine::text::FormatNumber(Value());
}
