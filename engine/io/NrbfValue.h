#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/io/NrbfError.h"

namespace engine::io {

class NrbfValue;

// A named field of a record; fields keep their declaration order.
using NrbfField = std::pair<std::string, NrbfValue>;
// One key/value pair of a map; maps keep insertion order.
using NrbfEntry = std::pair<NrbfValue, NrbfValue>;

// A value of an enumeration type, kept by its integer value.
struct NrbfEnum {
    std::string typeName;
    int32_t value = 0;
    bool operator==(const NrbfEnum&) const = default;
};

// An instance of a game class: its class name and its fields.
struct NrbfRecord {
    std::string className;
    std::vector<NrbfField> fields;

    const NrbfValue* Find(std::string_view name) const;
    // Throws NrbfError when the record has no such field.
    const NrbfValue& At(std::string_view name) const;
    bool operator==(const NrbfRecord& other) const;
};

// A map from text or enumeration keys (all keys of one kind, each once) to values of any kind.
struct NrbfMap {
    std::vector<NrbfEntry> entries;

    const NrbfValue* Find(const NrbfValue& key) const;
    bool operator==(const NrbfMap& other) const;
};

// An array of values (object[], string[], int[][] or an array of records, chosen from the items when written).
struct NrbfList {
    std::vector<NrbfValue> items;
    bool operator==(const NrbfList& other) const;
};

// A growable list (written as the system List class; List<int> when every item is a 32-bit integer).
struct NrbfGenericList {
    std::vector<NrbfValue> items;
    bool operator==(const NrbfGenericList& other) const;
};

// What the MS-NRBF serialisation carries, without its record layout. The writer picks the records from the value
// alone, and the reader gives back an equal value. Accessors throw NrbfError when the value is of another kind.
class NrbfValue {
public:
    // In the order of the alternatives of Storage.
    enum class Kind : uint8_t {
        Null,
        Bool,
        Int32,
        Int64,
        Float,
        Double,
        String,
        Enum,
        Bytes,
        Int32Array,
        FloatArray,
        List,
        GenericList,
        Record,
        Map,
    };

    NrbfValue() = default;

    static NrbfValue Null() { return NrbfValue(); }
    static NrbfValue Bool(bool v) { return NrbfValue(Storage(std::in_place_index<1>, v)); }
    static NrbfValue Int32(int32_t v) { return NrbfValue(Storage(std::in_place_index<2>, v)); }
    static NrbfValue Int64(int64_t v) { return NrbfValue(Storage(std::in_place_index<3>, v)); }
    static NrbfValue Float(float v) { return NrbfValue(Storage(std::in_place_index<4>, v)); }
    static NrbfValue Double(double v) { return NrbfValue(Storage(std::in_place_index<5>, v)); }
    static NrbfValue String(std::string v) { return NrbfValue(Storage(std::in_place_index<6>, std::move(v))); }
    static NrbfValue Enum(std::string typeName, int32_t value);
    static NrbfValue Bytes(std::vector<uint8_t> v) { return NrbfValue(Storage(std::in_place_index<8>, std::move(v))); }
    static NrbfValue Int32Array(std::vector<int32_t> v);
    static NrbfValue FloatArray(std::vector<float> v);
    static NrbfValue List(std::vector<NrbfValue> items);
    static NrbfValue GenericList(std::vector<NrbfValue> items);
    static NrbfValue Record(std::string className, std::vector<NrbfField> fields);
    static NrbfValue Map(std::vector<NrbfEntry> entries);

    Kind GetKind() const { return static_cast<Kind>(storage_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }

    bool AsBool() const { return Get<1>(Kind::Bool); }
    int32_t AsInt32() const { return Get<2>(Kind::Int32); }
    int64_t AsInt64() const { return Get<3>(Kind::Int64); }
    float AsFloat() const { return Get<4>(Kind::Float); }
    double AsDouble() const { return Get<5>(Kind::Double); }
    const std::string& AsString() const { return Get<6>(Kind::String); }
    const NrbfEnum& AsEnum() const { return Get<7>(Kind::Enum); }
    const std::vector<uint8_t>& AsBytes() const { return Get<8>(Kind::Bytes); }
    const std::vector<int32_t>& AsInt32Array() const { return Get<9>(Kind::Int32Array); }
    const std::vector<float>& AsFloatArray() const { return Get<10>(Kind::FloatArray); }
    const std::vector<NrbfValue>& AsList() const { return Get<11>(Kind::List).items; }
    const std::vector<NrbfValue>& AsGenericList() const { return Get<12>(Kind::GenericList).items; }
    const NrbfRecord& AsRecord() const { return Get<13>(Kind::Record); }
    const NrbfMap& AsMap() const { return Get<14>(Kind::Map); }
    // Moves the map out of a value that is done with, sparing a copy of a large store.
    NrbfMap ReleaseMap() && {
        Get<14>(Kind::Map);
        return std::move(*std::get_if<14>(&storage_));
    }

    // Floats compare by their bits, so NaN equals itself and 0 differs from -0: equal values serialise alike.
    bool operator==(const NrbfValue& other) const;

    static std::string_view KindName(Kind kind);

private:
    using Storage =
        std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, NrbfEnum, std::vector<uint8_t>,
                     std::vector<int32_t>, std::vector<float>, NrbfList, NrbfGenericList, NrbfRecord, NrbfMap>;

    explicit NrbfValue(Storage storage) : storage_(std::move(storage)) {}

    template <size_t I>
    const std::variant_alternative_t<I, Storage>& Get(Kind wanted) const {
        if (storage_.index() != I) ThrowKindMismatch(wanted);
        return *std::get_if<I>(&storage_);
    }
    [[noreturn]] void ThrowKindMismatch(Kind wanted) const;

    Storage storage_;
};

}  // namespace engine::io
