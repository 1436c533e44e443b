#pragma once

#include <cstdint>
#include <vector>

#include "engine/io/NrbfValue.h"

namespace engine::io {

// Serialises a value in MS-NRBF: the header (root id 1), the root object, the objects it references in the order
// they were first referenced, and the message end. Texts are written once and referenced again where they repeat;
// class metadata is written once per shape and reused through ClassWithId. Throws NrbfError for a null root, for a
// value that breaks NrbfRules, or for nesting deeper than the reader accepts.
class NrbfWriter {
public:
    static std::vector<uint8_t> Write(const NrbfValue& root);
    // The same bytes as Write(NrbfValue::Map(...)) of a copy of the map.
    static std::vector<uint8_t> Write(const NrbfMap& root);
};

}  // namespace engine::io
