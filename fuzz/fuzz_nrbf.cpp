// Feeds arbitrary bytes to the MS-NRBF reader. Refusing is fine; anything it accepts must be writable, and writing
// it must give bytes that read back to the same value and write again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::io;
    // A smaller value budget than the game's keeps each run quick while still reaching the budget checks.
    NrbfReader::Limits limits;
    limits.maxValueBytes = size_t{4} << 20;
    NrbfValue value;
    try {
        value = NrbfReader::Read(std::span(data, size), limits);
    } catch (const NrbfError&) {
        return 0;
    }
    const std::vector<uint8_t> bytes = NrbfWriter::Write(value);
    const NrbfValue again = NrbfReader::Read(bytes);
    if (!(again == value) || NrbfWriter::Write(again) != bytes) std::abort();
    return 0;
}
