#pragma once

#include <string_view>
#include <vector>

#include "engine/io/NrbfValue.h"

namespace engine::io {

// The rules a value must satisfy to be written, checked alike by the writer (before writing) and by the reader
// (after reading), so that everything the reader accepts can be written again. Each check throws NrbfError.
class NrbfRules {
public:
    // Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static void CheckText(std::string_view text, std::string_view what);
    // A game class or enumeration name: not empty, not a system name, not the name the map is written under.
    static void CheckClassName(std::string_view name);
    // Field names not empty and distinct; a lone "value__" field would read back as an enumeration.
    static void CheckRecord(const NrbfRecord& record);
    // Keys all texts, or all values of one enumeration type, each key once.
    static void CheckMapKeys(const std::vector<NrbfEntry>& entries);
};

}  // namespace engine::io
