/*
 * Turns a value tree into an MS-NRBF byte stream. Emitter writes the header, queues the root and
 * then works through a first-in, first-out queue: an object's nulls, primitives and texts go out
 * in place, while any other nested value gets an id and a reference and is queued to be written
 * later. Ids, the library record, class metadata and texts are shared across the run, so repeats
 * shrink to references. Array shapes and field types are inferred from the values alone. The queue
 * points into the caller's value, which must stay unchanged until the run ends.
 */
#include "engine/io/NrbfWriter.h"

#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/io/NrbfFormat.h"
#include "engine/io/NrbfRules.h"

namespace engine::io {
namespace {

using namespace nrbf;
using Kind = NrbfValue::Kind;

// The element type an array is written with, chosen from its items.
enum class Shape { Object, String, Int32, Int32Array, Record };

// `className` is a view into the first record of the items examined, so a shape must not outlive
// them.
struct ArrayShape {
    Shape shape = Shape::Object;
    std::string_view className;  // Record only
};

// Generic lists of nothing but 32-bit integers become List<int>; otherwise the most specific array type that holds
// every non-null item: string[], int[][], an array of one record class, or object[].
ArrayShape InferShape(const std::vector<NrbfValue>& items, bool genericList) {
    if (genericList) {
        // An empty list keeps this true and is written as List<int>; a single null makes it false.
        // Plain arrays skip this test, so a List of integers becomes object[].
        bool allInt32 = true;
        for (const NrbfValue& v : items)
            allInt32 = allInt32 && v.GetKind() == Kind::Int32;
        if (allInt32) return {Shape::Int32, {}};
    }
    const NrbfValue* first = nullptr;
    for (const NrbfValue& v : items) {
        if (!v.IsNull()) {
            first = &v;
            break;
        }
    }
    // Empty or all null: nothing hints at an element type, so the general one is taken.
    if (first == nullptr) return {Shape::Object, {}};
    const Kind kind = first->GetKind();
    if (kind != Kind::String && kind != Kind::Int32Array && kind != Kind::Record) return {Shape::Object, {}};
    for (const NrbfValue& v : items) {
        // Nulls fit every array type left at this point: "a", null, "b" is still string[], while
        // "a", 1 falls back to object[].
        if (v.IsNull()) continue;
        if (v.GetKind() != kind) return {Shape::Object, {}};
        if (kind == Kind::Record && v.AsRecord().className != first->AsRecord().className) return {Shape::Object, {}};
    }
    if (kind == Kind::String) return {Shape::String, {}};
    if (kind == Kind::Int32Array) return {Shape::Int32Array, {}};
    return {Shape::Record, first->AsRecord().className};
}

// Builds the full generic class name around the element type. A record class is followed by the
// library name because it lives outside the system library. The name becomes part of the metadata,
// so lists of different element types never share a class header.
std::string ListClassName(const ArrayShape& s) {
    std::string arg;
    switch (s.shape) {
        case Shape::Object:
            arg = "System.Object";
            break;
        case Shape::String:
            arg = "System.String";
            break;
        case Shape::Int32:
            arg = "System.Int32";
            break;
        case Shape::Int32Array:
            arg = "System.Int32[]";
            break;
        case Shape::Record:
            arg = std::string(s.className) + ", " + std::string(kLibraryName);
            break;
    }
    return std::string(kListPrefix) + arg + std::string(kListSuffix);
}

// `primitive` counts only for Primitive and PrimitiveArray; for the other types it is filler that
// ClassHeader does not write.
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;  // SystemClass and Class
};

TypeInfo Primitive(PrimitiveType p) {
    return {BinaryType::Primitive, p, {}};
}
TypeInfo PrimitiveArray(PrimitiveType p) {
    return {BinaryType::PrimitiveArray, p, {}};
}
TypeInfo LibraryClass(std::string name) {
    return {BinaryType::Class, {}, std::move(name)};
}

// Gives the declared type of a member that holds an array of this shape. An array of records is
// named after its element class, so items of class Foo give "Foo[]".
TypeInfo ArrayTypeInfo(const ArrayShape& s) {
    switch (s.shape) {
        case Shape::Object:
            return {BinaryType::ObjectArray, {}, {}};
        case Shape::String:
            return {BinaryType::StringArray, {}, {}};
        case Shape::Int32:
            return PrimitiveArray(PrimitiveType::Int32);
        case Shape::Int32Array:
            return {BinaryType::SystemClass, {}, std::string(kJaggedInt32Class)};
        case Shape::Record:
            return LibraryClass(std::string(s.className) + "[]");
    }
    return {};
}

// Callers must pass a scalar kind: everything not listed, not just Int32, comes back as Int32.
PrimitiveType PrimitiveOf(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return PrimitiveType::Boolean;
        case Kind::Int64:
            return PrimitiveType::Int64;
        case Kind::Float:
            return PrimitiveType::Single;
        case Kind::Double:
            return PrimitiveType::Double;
        default:
            return PrimitiveType::Int32;
    }
}

// Enum is left out although it holds an integer, because it is written as an object of its own
// class.
bool IsScalar(Kind kind) {
    return kind == Kind::Bool || kind == Kind::Int32 || kind == Kind::Int64 || kind == Kind::Float ||
           kind == Kind::Double;
}

// The declared type of a record field holding `v`.
TypeInfo FieldTypeInfo(const NrbfValue& v) {
    switch (v.GetKind()) {
        case Kind::Null:
            // A null carries no type, so the field is declared Object. Two records of one class,
            // one with a null and one with a text in the same field, therefore have different
            // metadata.
            return {BinaryType::Object, {}, {}};
        case Kind::Bool:
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Float:
        case Kind::Double:
            return Primitive(PrimitiveOf(v.GetKind()));
        case Kind::String:
            return {BinaryType::String, {}, {}};
        case Kind::Enum:
            return LibraryClass(v.AsEnum().typeName);
        case Kind::Bytes:
            return PrimitiveArray(PrimitiveType::Byte);
        case Kind::Int32Array:
            return PrimitiveArray(PrimitiveType::Int32);
        case Kind::FloatArray:
            return PrimitiveArray(PrimitiveType::Single);
        case Kind::List:
            // Inferred again when the array itself is written; both calls see the same items, so
            // declaration and array agree.
            return ArrayTypeInfo(InferShape(v.AsList(), false));
        case Kind::GenericList:
            return {BinaryType::SystemClass, {}, ListClassName(InferShape(v.AsGenericList(), true))};
        case Kind::Record:
            return LibraryClass(v.AsRecord().className);
        case Kind::Map:
            return LibraryClass(std::string(kMapClass));
    }
    return {};
}

// Lengths and counts are signed 32-bit in the format; 2147483647 is the largest accepted, and more
// throws instead of wrapping.
int32_t Count(size_t n) {
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw NrbfError("too many elements");
    return static_cast<int32_t>(n);
}

class ByteWriter {
public:
    std::vector<uint8_t> bytes;

    void U8(uint8_t v) { bytes.push_back(v); }
    void Raw(const void* data, size_t n) {
        // The data pointer of an empty vector may be null, which memcpy must not be given even for
        // zero bytes.
        if (n == 0) return;
        const size_t at = bytes.size();
        bytes.resize(at + n);
        std::memcpy(bytes.data() + at, data, n);
    }
    void Code(RecordType t) { U8(static_cast<uint8_t>(t)); }
    void Code(BinaryType t) { U8(static_cast<uint8_t>(t)); }
    void Code(PrimitiveType t) { U8(static_cast<uint8_t>(t)); }
    void U32(uint32_t v) {
        // Shifting fixes the byte order whatever the host uses: 0x01020304 goes out as 04 03 02
        // 01.
        const uint8_t le[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                               static_cast<uint8_t>(v >> 24)};
        Raw(le, 4);
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    // A length-prefixed string: the byte count in 7-bit groups, low group first, then the UTF-8 bytes.
    void Text(std::string_view s) {
        auto n = static_cast<uint32_t>(Count(s.size()));
        // The high bit marks that another group follows. A length of 300 gives AC (44 with the
        // high bit set) and then 02, since 300 >> 7 is 2. Count keeps the length within 31 bits,
        // so the prefix takes at most five bytes.
        while (n >= 0x80) {
            U8(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<uint8_t>(n));
        Raw(s.data(), s.size());
    }
    void Append(const std::vector<uint8_t>& other) { bytes.insert(bytes.end(), other.begin(), other.end()); }
};

// Good for one run only: Drain moves the bytes out, while the ids, texts and metadata collected on
// the way stay behind.
class Emitter {
public:
    std::vector<uint8_t> Run(const NrbfValue& root) {
        // WriteObject emits nothing for a null, so the root id named in the header would have no
        // object.
        if (root.IsNull()) throw NrbfError("a null value cannot be the root");
        Header();
        pending_.push_back({What::Value, NewId(), 1, &root, nullptr});
        return Drain();
    }
    std::vector<uint8_t> Run(const NrbfMap& root) {
        Header();
        // A bare map is queued by pointer, which spares wrapping or copying it into an NrbfValue.
        pending_.push_back({What::MapRoot, NewId(), 1, nullptr, &root});
        return Drain();
    }

private:
    void Header() {
        out_.bytes.reserve(4096);
        out_.Code(RecordType::SerializedStreamHeader);
        // This is the root id. It holds because nextId_ starts at 1 and Run asks for the root's id
        // before any other is handed out.
        out_.I32(1);
        out_.I32(kHeaderId);
        out_.I32(kMajorVersion);
        out_.I32(kMinorVersion);
    }
    std::vector<uint8_t> Drain() {
        while (!pending_.empty()) {
            // Copied before the pop, which destroys the queued element; WriteObject may then push
            // further objects freely.
            const Pending p = pending_.front();
            pending_.pop_front();
            WriteObject(p);
        }
        out_.Code(RecordType::MessageEnd);
        return std::move(out_.bytes);
    }

    // An object whose id has been handed out by a reference and that is written once the current one is done.
    enum class What { Value, ListItems, MapRoot, MapKeys, MapValues };
    // The pointers are borrowed from the tree passed to Write, and the one that does not apply is
    // null.
    struct Pending {
        What what;
        int32_t id;
        int depth;
        const NrbfValue* value;  // for Value and ListItems: the value or the list
        const NrbfMap* map;      // for MapRoot, MapKeys and MapValues
    };

    int32_t NewId() { return nextId_++; }

    int32_t LibraryId() {
        // Zero means not yet written, as real ids start at 1. The first call emits a whole library
        // record, so callers must ask for the id before they begin a record of their own;
        // otherwise the library record would land in the middle of it.
        if (libraryId_ == 0) {
            libraryId_ = NewId();
            out_.Code(RecordType::BinaryLibrary);
            out_.I32(libraryId_);
            out_.Text(kLibraryName);
        }
        return libraryId_;
    }

    static int ChildDepth(int depth) {
        // Slots count as a level even when they hold a null or a primitive, so an object at
        // kMaxDepth may have raw primitive fields but no other members.
        if (depth + 1 > kMaxDepth) throw NrbfError("values nest deeper than " + std::to_string(kMaxDepth));
        return depth + 1;
    }

    // Writes the bare value without a type code, so the type must already stand in the class
    // metadata or just before it. Byte has nothing to do here because no single value has that
    // type.
    void Raw(PrimitiveType p, const NrbfValue& v) {
        switch (p) {
            case PrimitiveType::Boolean:
                out_.U8(v.AsBool() ? 1 : 0);
                break;
            case PrimitiveType::Int32:
                out_.I32(v.AsInt32());
                break;
            case PrimitiveType::Int64:
                out_.U64(static_cast<uint64_t>(v.AsInt64()));
                break;
            case PrimitiveType::Single:
                // Copying the bits keeps NaN payloads and the sign of zero, in line with how
                // values compare.
                out_.U32(std::bit_cast<uint32_t>(v.AsFloat()));
                break;
            case PrimitiveType::Double:
                out_.U64(std::bit_cast<uint64_t>(v.AsDouble()));
                break;
            case PrimitiveType::Byte:
                break;
        }
    }

    // Writes the class record header of object `id` (full metadata the first time a shape appears, ClassWithId
    // after that); the caller writes the member values next.
    void ClassHeader(int32_t id, bool system, std::string_view name, std::span<const std::string_view> members,
                     std::span<const TypeInfo> types) {
        // A system class needs the library only when a member has a library type, as a List of
        // records does through its items array. Fetching the id here places the library record
        // ahead of the class record.
        bool needsLibrary = !system;
        for (const TypeInfo& t : types)
            needsLibrary = needsLibrary || t.type == BinaryType::Class;
        const int32_t library = needsLibrary ? LibraryId() : 0;

        // Built aside from the output, because these bytes double as the key that tells whether
        // the shape was written before.
        ByteWriter meta;
        meta.Text(name);
        meta.I32(Count(members.size()));
        for (std::string_view m : members)
            meta.Text(m);
        for (const TypeInfo& t : types)
            meta.Code(t.type);
        // A second pass is needed since the format lists the type codes of all members first, and
        // only then the extra details, in the same member order. Types such as Object and String
        // have none.
        for (const TypeInfo& t : types) {
            switch (t.type) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray:
                    meta.Code(t.primitive);
                    break;
                case BinaryType::SystemClass:
                    meta.Text(t.className);
                    break;
                case BinaryType::Class:
                    meta.Text(t.className);
                    meta.I32(library);
                    break;
                default:
                    break;
            }
        }
        if (!system) meta.I32(library);

        // The prefix keeps system and library classes apart. Since the key covers member names and
        // types as well as the class name, a class whose field types change gets full metadata
        // again.
        std::string key(system ? "S" : "C");
        key.append(meta.bytes.begin(), meta.bytes.end());
        if (auto it = metadata_.find(key); it != metadata_.end()) {
            out_.Code(RecordType::ClassWithId);
            out_.I32(id);
            // Refers to the first object written with this shape, the one that carries the
            // metadata, not to the latest.
            out_.I32(it->second);
            return;
        }
        metadata_.emplace(std::move(key), id);
        out_.Code(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        out_.I32(id);
        out_.Append(meta.bytes);
    }

    void Reference(int32_t id) {
        out_.Code(RecordType::MemberReference);
        out_.I32(id);
    }

    // A member or element that is not a typed primitive: null, a boxed primitive (object slots only), a text
    // (inline the first time, a reference after that) or a reference to an object written later.
    void Slot(const NrbfValue& v, int depth) {
        // Taken before the kind is looked at, so the depth limit applies to nulls and primitives
        // too.
        const int child = ChildDepth(depth);
        const Kind kind = v.GetKind();
        if (kind == Kind::Null) {
            out_.Code(RecordType::ObjectNull);
        } else if (IsScalar(kind)) {
            out_.Code(RecordType::MemberPrimitiveTyped);
            // The slot's declared type does not tell which primitive it holds, so the type code
            // precedes the value: an Int64 is the record code, its type code and eight bytes.
            out_.Code(PrimitiveOf(kind));
            Raw(PrimitiveOf(kind), v);
        } else if (kind == Kind::String) {
            const std::string& s = v.AsString();
            // Matched by content, so equal texts from anywhere in the tree share one id. A hit
            // needs no check, as the text passed it when first written.
            if (auto it = strings_.find(s); it != strings_.end()) {
                Reference(it->second);
                return;
            }
            NrbfRules::CheckText(s, "text");
            const int32_t id = NewId();
            strings_.emplace(std::string_view(s), id);
            out_.Code(RecordType::BinaryObjectString);
            out_.I32(id);
            out_.Text(s);
        } else {
            // Only texts are merged; two equal records get an id each and are written twice.
            const int32_t id = NewId();
            Reference(id);
            pending_.push_back({What::Value, id, child, &v, nullptr});
        }
    }

    // Array elements, with runs of nulls folded into one record.
    template <class Get>
    void Elements(size_t n, Get get, int depth) {
        for (size_t i = 0; i < n;) {
            if (!get(i).IsNull()) {
                Slot(get(i), depth);
                ++i;
                continue;
            }
            // The items a, null, null, null, b become three records: a, a run of 3, and b.
            size_t run = 1;
            while (i + run < n && get(i + run).IsNull())
                ++run;
            // Called for its check alone: nulls folded here bypass Slot, but must obey the same
            // depth limit.
            ChildDepth(depth);
            if (run == 1) {
                out_.Code(RecordType::ObjectNull);
            } else if (run < 256) {
                out_.Code(RecordType::ObjectNullMultiple256);
                out_.U8(static_cast<uint8_t>(run));
            } else {
                out_.Code(RecordType::ObjectNullMultiple);
                out_.I32(Count(run));
            }
            i += run;
        }
    }

    // Writes the header for the shape and then the elements; `get` maps an index to its value,
    // which lets lists, map keys and map values share this code. Integers return early because
    // they follow as bare numbers, while other shapes go through Elements as one record per item
    // or run of nulls.
    template <class Get>
    void Array(int32_t id, size_t n, Get get, const ArrayShape& shape, int depth) {
        switch (shape.shape) {
            case Shape::Object:
            case Shape::String:
                out_.Code(shape.shape == Shape::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
                out_.I32(id);
                out_.I32(Count(n));
                break;
            case Shape::Int32:
                out_.Code(RecordType::ArraySinglePrimitive);
                out_.I32(id);
                out_.I32(Count(n));
                out_.Code(PrimitiveType::Int32);
                for (size_t i = 0; i < n; ++i)
                    out_.I32(get(i).AsInt32());
                return;
            case Shape::Int32Array:
            case Shape::Record: {
                const bool records = shape.shape == Shape::Record;
                // Fetched before the array record starts, since the call may write the library
                // record.
                const int32_t library = records ? LibraryId() : 0;
                out_.Code(RecordType::BinaryArray);
                out_.I32(id);
                out_.U8(static_cast<uint8_t>(records ? BinaryArrayType::Single : BinaryArrayType::Jagged));
                // The rank is one for int[][] as well: its inner arrays are separate objects,
                // referenced as elements.
                out_.I32(1);
                out_.I32(Count(n));
                if (records) {
                    out_.Code(BinaryType::Class);
                    out_.Text(shape.className);
                    out_.I32(library);
                } else {
                    out_.Code(BinaryType::PrimitiveArray);
                    out_.Code(PrimitiveType::Int32);
                }
                break;
            }
        }
        Elements(n, get, depth);
    }

    template <class T>
    void PrimitiveArrayRecord(int32_t id, const std::vector<T>& items, PrimitiveType p) {
        out_.Code(RecordType::ArraySinglePrimitive);
        out_.I32(id);
        out_.I32(Count(items.size()));
        out_.Code(p);
        // Bytes have no byte order and go out as one block; wider items are written one by one to
        // fix theirs.
        if constexpr (std::is_same_v<T, uint8_t>) {
            out_.Raw(items.data(), items.size());
            return;
        }
        for (const T& x : items) {
            if constexpr (std::is_same_v<T, float>) {
                out_.U32(std::bit_cast<uint32_t>(x));
            } else {
                out_.I32(x);
            }
        }
    }

    // Only a scalar root gets here, since scalars inside other objects are written in place. It
    // becomes a system class with a single member.
    void Boxed(int32_t id, const NrbfValue& v) {
        // Indexed by Kind, so the order has to follow that enumeration: Int64 is 3 and picks
        // "System.Int64". The empty entry stands for Null.
        static constexpr std::string_view kNames[] = {
            "", "System.Boolean", "System.Int32", "System.Int64", "System.Single", "System.Double"};
        const PrimitiveType p = PrimitiveOf(v.GetKind());
        const std::string_view members[] = {kBoxMember};
        const TypeInfo types[] = {Primitive(p)};
        ClassHeader(id, true, kNames[static_cast<size_t>(v.GetKind())], members, types);
        Raw(p, v);
    }

    void RecordObject(int32_t id, const NrbfRecord& r, int depth) {
        NrbfRules::CheckRecord(r);
        std::vector<std::string_view> names;
        std::vector<TypeInfo> types;
        names.reserve(r.fields.size());
        types.reserve(r.fields.size());
        for (const NrbfField& f : r.fields) {
            names.push_back(f.first);
            // Types come from the values at hand, so the header has to be rebuilt for each record;
            // ClassHeader then decides whether it can be shortened.
            types.push_back(FieldTypeInfo(f.second));
        }
        ClassHeader(id, false, r.className, names, types);
        for (size_t i = 0; i < r.fields.size(); ++i) {
            // A primitive whose type is in the metadata is stored bare; a record code in front of
            // it would be read as part of the value.
            if (types[i].type == BinaryType::Primitive) {
                Raw(types[i].primitive, r.fields[i].second);
            } else {
                Slot(r.fields[i].second, depth);
            }
        }
    }

    void GenericListObject(const Pending& p) {
        const std::vector<NrbfValue>& items = p.value->AsGenericList();
        const ArrayShape shape = InferShape(items, true);
        const std::string_view members[] = {kListItems, kListSize, kListVersion};
        const TypeInfo types[] = {ArrayTypeInfo(shape), Primitive(PrimitiveType::Int32),
                                  Primitive(PrimitiveType::Int32)};
        ClassHeader(p.id, true, ListClassName(shape), members, types);
        const int32_t itemsId = NewId();
        Reference(itemsId);
        // The items array has no NrbfValue of its own, so the list is queued again as ListItems;
        // queued as Value it would be written as another list object. The array takes a level too:
        // for a list at depth 1 it sits at 2 and its items at 3.
        pending_.push_back({What::ListItems, itemsId, ChildDepth(p.depth), p.value, nullptr});
        // Size and version follow the items reference, in the order of `members`.
        out_.I32(Count(items.size()));
        out_.I32(0);
    }

    void MapObject(int32_t id, const NrbfMap& map, int depth) {
        NrbfRules::CheckMapKeys(map.entries);
        // WriteObject repeats this test for the keys array; the two must stay alike, or the
        // declared type would contradict the array that follows.
        const bool textKeys = map.entries.empty() || map.entries.front().first.GetKind() == Kind::String;
        const std::string_view members[] = {kMapKeys, kMapValues};
        const TypeInfo types[] = {{textKeys ? BinaryType::StringArray : BinaryType::ObjectArray, {}, {}},
                                  {BinaryType::ObjectArray, {}, {}}};
        ClassHeader(id, false, kMapClass, members, types);
        const int child = ChildDepth(depth);
        // Keys and values become two parallel arrays in entry order, so the key at index i belongs
        // to the value at index i.
        const int32_t keysId = NewId();
        Reference(keysId);
        pending_.push_back({What::MapKeys, keysId, child, nullptr, &map});
        const int32_t valuesId = NewId();
        Reference(valuesId);
        pending_.push_back({What::MapValues, valuesId, child, nullptr, &map});
    }

    void WriteObject(const Pending& p) {
        switch (p.what) {
            case What::MapRoot:
                MapObject(p.id, *p.map, p.depth);
                return;
            case What::ListItems: {
                const auto& items = p.value->AsGenericList();
                Array(
                    p.id, items.size(), [&](size_t i) -> const NrbfValue& { return items[i]; }, InferShape(items, true),
                    p.depth);
                return;
            }
            case What::MapKeys:
            case What::MapValues: {
                const auto& entries = p.map->entries;
                // Enumeration keys are objects and need an object[]; text keys go into a string[],
                // where they share ids with equal texts elsewhere.
                const bool keys = p.what == What::MapKeys;
                const bool textKeys = entries.empty() || entries.front().first.GetKind() == Kind::String;
                Array(
                    p.id, entries.size(),
                    [&](size_t i) -> const NrbfValue& { return keys ? entries[i].first : entries[i].second; },
                    {keys && textKeys ? Shape::String : Shape::Object, {}}, p.depth);
                return;
            }
            case What::Value:
                break;
        }
        const NrbfValue& v = *p.value;
        switch (v.GetKind()) {
            // Not reached: Run refuses a null root, and Slot writes nulls in place without
            // queueing them.
            case Kind::Null:
                break;
            case Kind::Bool:
            case Kind::Int32:
            case Kind::Int64:
            case Kind::Float:
            case Kind::Double:
                Boxed(p.id, v);
                break;
            case Kind::String:
                // Reached only when the root itself is a text, as Slot writes nested ones inline.
                NrbfRules::CheckText(v.AsString(), "text");
                strings_.emplace(v.AsString(), p.id);
                out_.Code(RecordType::BinaryObjectString);
                out_.I32(p.id);
                out_.Text(v.AsString());
                break;
            case Kind::Enum: {
                // The enumeration name is checked here and not where a field declares it. A bad
                // name may already be in the buffer by then, but the exception discards that
                // buffer.
                NrbfRules::CheckClassName(v.AsEnum().typeName);
                const std::string_view members[] = {kEnumMember};
                const TypeInfo types[] = {Primitive(PrimitiveType::Int32)};
                ClassHeader(p.id, false, v.AsEnum().typeName, members, types);
                out_.I32(v.AsEnum().value);
                break;
            }
            case Kind::Bytes:
                PrimitiveArrayRecord(p.id, v.AsBytes(), PrimitiveType::Byte);
                break;
            case Kind::Int32Array:
                PrimitiveArrayRecord(p.id, v.AsInt32Array(), PrimitiveType::Int32);
                break;
            case Kind::FloatArray:
                PrimitiveArrayRecord(p.id, v.AsFloatArray(), PrimitiveType::Single);
                break;
            case Kind::List: {
                const auto& items = v.AsList();
                Array(
                    p.id, items.size(), [&](size_t i) -> const NrbfValue& { return items[i]; },
                    InferShape(items, false), p.depth);
                break;
            }
            case Kind::GenericList:
                GenericListObject(p);
                break;
            case Kind::Record:
                RecordObject(p.id, v.AsRecord(), p.depth);
                break;
            case Kind::Map:
                MapObject(p.id, v.AsMap(), p.depth);
                break;
        }
    }

    ByteWriter out_;
    std::deque<Pending> pending_;
    // Texts by content; the views point into the value being written, which outlives the emitter.
    std::unordered_map<std::string_view, int32_t> strings_;
    // Maps the metadata bytes of each class shape to the id of the first object written with it.
    std::unordered_map<std::string, int32_t> metadata_;
    int32_t nextId_ = 1;
    int32_t libraryId_ = 0;
};

}  // namespace

// Each call starts a fresh Emitter, so ids begin at 1 again and nothing carries over. If a check
// throws midway, the caller gets no partial output.
std::vector<uint8_t> NrbfWriter::Write(const NrbfValue& root) {
    return Emitter().Run(root);
}

std::vector<uint8_t> NrbfWriter::Write(const NrbfMap& root) {
    return Emitter().Run(root);
}

}  // namespace engine::io
