#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/io/NrbfFormat.h"
#include "engine/io/NrbfValue.h"

namespace engine::io {

// Reads back what NrbfWriter writes, and nothing else: the records and type shapes of the writer, every length and
// count checked against the bytes left, member references resolved (forward and shared ones included, cycles
// refused), every object reachable from the root, nothing after the message end. Anything else throws NrbfError;
// no input makes it allocate more than the limits allow.
class NrbfReader {
public:
    struct Limits {
        // Objects nested deeper than this are refused (the root is at depth 1).
        int maxDepth = nrbf::kMaxDepth;
        // Upper bound on the memory of the value read, counting every copy of an object referenced more than once
        // and every run of nulls, so that a short input cannot unfold into a huge value.
        size_t maxValueBytes = size_t{64} << 20;
    };

    static NrbfValue Read(std::span<const uint8_t> bytes);
    static NrbfValue Read(std::span<const uint8_t> bytes, const Limits& limits);
};

}  // namespace engine::io
