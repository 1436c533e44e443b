/*
 * Implements lookup, construction and equality for the value tree. NrbfValue holds one alternative
 * of a variant, and the index of that alternative is its Kind, so the factories, the accessors and
 * the comparison all depend on the two orders agreeing. Equality recurses: lists, records and maps
 * compare their elements through NrbfValue again, which carries the bitwise rule for floats down
 * to any depth.
 */
#include "engine/io/NrbfValue.h"

#include <algorithm>
#include <bit>

namespace engine::io {
namespace {

// Compares representations instead of numbers: 0.0f is 0x00000000 and -0.0f is 0x80000000, so they
// differ here although == calls them equal.
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace

const NrbfValue* NrbfRecord::Find(std::string_view name) const {
    // A linear search that returns the first match. The pointer leads into `fields` and is
    // invalidated when that vector is changed.
    for (const NrbfField& f : fields) {
        if (f.first == name) return &f.second;
    }
    return nullptr;
}

const NrbfValue& NrbfRecord::At(std::string_view name) const {
    if (const NrbfValue* v = Find(name)) return *v;
    throw NrbfError("record " + className + " has no field " + std::string(name));
}

bool NrbfRecord::operator==(const NrbfRecord& other) const {
    return className == other.className && fields == other.fields;
}

const NrbfValue* NrbfMap::Find(const NrbfValue& key) const {
    for (const NrbfEntry& e : entries) {
        // Keys match by kind and content, so an enumeration key has to agree in type name as well
        // as in value.
        if (e.first == key) return &e.second;
    }
    return nullptr;
}

bool NrbfMap::operator==(const NrbfMap& other) const {
    // Order counts: two maps with the same pairs in a different order are unequal, and they would
    // also be written differently.
    return entries == other.entries;
}
bool NrbfList::operator==(const NrbfList& other) const {
    return items == other.items;
}
bool NrbfGenericList::operator==(const NrbfGenericList& other) const {
    return items == other.items;
}

NrbfValue NrbfValue::Enum(std::string typeName, int32_t value) {
    // The index has to equal the position of Kind::Enum, because GetKind casts the variant index
    // straight to Kind. The same holds for the factories below.
    return NrbfValue(Storage(std::in_place_index<7>, NrbfEnum{std::move(typeName), value}));
}

NrbfValue NrbfValue::Int32Array(std::vector<int32_t> v) {
    return NrbfValue(Storage(std::in_place_index<9>, std::move(v)));
}

NrbfValue NrbfValue::FloatArray(std::vector<float> v) {
    return NrbfValue(Storage(std::in_place_index<10>, std::move(v)));
}

NrbfValue NrbfValue::List(std::vector<NrbfValue> items) {
    return NrbfValue(Storage(std::in_place_index<11>, NrbfList{std::move(items)}));
}

NrbfValue NrbfValue::GenericList(std::vector<NrbfValue> items) {
    return NrbfValue(Storage(std::in_place_index<12>, NrbfGenericList{std::move(items)}));
}

NrbfValue NrbfValue::Record(std::string className, std::vector<NrbfField> fields) {
    return NrbfValue(Storage(std::in_place_index<13>, NrbfRecord{std::move(className), std::move(fields)}));
}

NrbfValue NrbfValue::Map(std::vector<NrbfEntry> entries) {
    return NrbfValue(Storage(std::in_place_index<14>, NrbfMap{std::move(entries)}));
}

bool NrbfValue::operator==(const NrbfValue& other) const {
    if (storage_.index() != other.storage_.index()) return false;
    switch (GetKind()) {
        case Kind::Float:
            return SameBits(AsFloat(), other.AsFloat());
        case Kind::Double:
            return SameBits(AsDouble(), other.AsDouble());
        case Kind::FloatArray: {
            const auto& a = AsFloatArray();
            const auto& b = other.AsFloatArray();
            // Comparing the vectors with == would use float equality, under which NaN differs from
            // itself. The form with both end iterators also makes arrays of different length
            // unequal.
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](float x, float y) { return SameBits(x, y); });
        }
        default:
            // The remaining kinds hold no bare floats, so the variant comparison is exact;
            // containers come back to this operator for each element.
            return storage_ == other.storage_;
    }
}

std::string_view NrbfValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "Null";
        case Kind::Bool:
            return "Bool";
        case Kind::Int32:
            return "Int32";
        case Kind::Int64:
            return "Int64";
        case Kind::Float:
            return "Float";
        case Kind::Double:
            return "Double";
        case Kind::String:
            return "String";
        case Kind::Enum:
            return "Enum";
        case Kind::Bytes:
            return "Bytes";
        case Kind::Int32Array:
            return "Int32Array";
        case Kind::FloatArray:
            return "FloatArray";
        case Kind::List:
            return "List";
        case Kind::GenericList:
            return "GenericList";
        case Kind::Record:
            return "Record";
        case Kind::Map:
            return "Map";
    }
    return "?";
}

void NrbfValue::ThrowKindMismatch(Kind wanted) const {
    throw NrbfError("value is " + std::string(KindName(GetKind())) + ", not " + std::string(KindName(wanted)));
}

}  // namespace engine::io
