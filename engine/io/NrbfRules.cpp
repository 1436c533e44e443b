/*
 * Checks texts, class names, records and map keys, returning on success and throwing NrbfError at
 * the first violation. The name and record checks build on CheckText, so the encoding of a name is
 * settled before its other rules. The record and map checks look at one level only: values nested
 * inside need calls of their own, which the writer makes as it reaches each object.
 */
#include "engine/io/NrbfRules.h"

#include <set>
#include <string>

#include "engine/io/NrbfFormat.h"

namespace engine::io {

void NrbfRules::CheckText(std::string_view text, std::string_view what) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        uint32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // `minimum` is the smallest code point that needs this length, which is how overlong
            // forms are caught: C0 80 decodes to 0, below 0x80.
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            throw NrbfError(std::string(what) + " is not valid UTF-8");
        }
        // A sequence of `extra` + 1 bytes has to fit in what is left, or the loop below would read
        // past the end.
        if (n - i <= extra) throw NrbfError(std::string(what) + " is not valid UTF-8");
        for (size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<uint8_t>(text[i + k]);
            if ((c & 0xC0) != 0x80) throw NrbfError(std::string(what) + " is not valid UTF-8");
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        // The upper bound is needed because the lead mask lets F5 to F7 through: F5 80 80 80
        // decodes to 0x140000.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            throw NrbfError(std::string(what) + " is not valid UTF-8");
        }
        i += extra + 1;
    }
}

void NrbfRules::CheckClassName(std::string_view name) {
    CheckText(name, "class name");
    if (name.empty()) throw NrbfError("class name is empty");
    if (name.starts_with("System.") || name == nrbf::kMapClass) {
        throw NrbfError("class name " + std::string(name) + " is reserved");
    }
}

void NrbfRules::CheckRecord(const NrbfRecord& record) {
    CheckClassName(record.className);
    std::set<std::string_view> seen;
    for (const NrbfField& f : record.fields) {
        CheckText(f.first, "field name");
        if (f.first.empty()) throw NrbfError("record " + record.className + " has a field without a name");
        if (!seen.insert(f.first).second) {
            throw NrbfError("record " + record.className + " has two fields named " + f.first);
        }
    }
    // The name alone decides, whatever kind of value the field holds.
    if (record.fields.size() == 1 && record.fields[0].first == nrbf::kEnumMember) {
        throw NrbfError("record " + record.className + " has the shape of an enumeration");
    }
}

void NrbfRules::CheckMapKeys(const std::vector<NrbfEntry>& entries) {
    // An empty map has no key kind to check; the writer then declares its keys as texts.
    if (entries.empty()) return;
    const NrbfValue::Kind kind = entries.front().first.GetKind();
    if (kind != NrbfValue::Kind::String && kind != NrbfValue::Kind::Enum) {
        throw NrbfError("map key is " + std::string(NrbfValue::KindName(kind)) + ", not String or Enum");
    }
    if (kind == NrbfValue::Kind::String) {
        std::set<std::string_view> seen;
        for (const NrbfEntry& e : entries) {
            if (e.first.GetKind() != kind) throw NrbfError("map keys are of different kinds");
            if (!seen.insert(e.first.AsString()).second)
                throw NrbfError("map key \"" + e.first.AsString() + "\" twice");
        }
        return;
    }
    // The first key sets the enumeration type for the whole map, so duplicates can be found by the
    // integer alone.
    const std::string& typeName = entries.front().first.AsEnum().typeName;
    std::set<int32_t> seen;
    for (const NrbfEntry& e : entries) {
        if (e.first.GetKind() != kind || e.first.AsEnum().typeName != typeName) {
            throw NrbfError("map keys are of different kinds");
        }
        if (!seen.insert(e.first.AsEnum().value).second) {
            throw NrbfError("map key " + typeName + " " + std::to_string(e.first.AsEnum().value) + " twice");
        }
    }
}

}  // namespace engine::io
