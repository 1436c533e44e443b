/*
 * Turns a stream of MS-NRBF bytes into one NrbfValue tree, or throws NrbfError on the first thing
 * it does not accept. Read runs two passes in a fixed order: Parser::Parse turns the records into
 * a flat table of Objects, then Builder::Root walks that table recursively from the root id. The
 * passes share the table, which Builder changes as it goes (state, cached value, cost), so one
 * parsed table serves one build. Primitive arrays stay in the input until they are built, so the
 * bytes must outlive both passes. Builder bounds nesting depth and the total size of the value,
 * charging for memory before it is allocated.
 */
#include "engine/io/NrbfReader.h"

#include <bit>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/io/NrbfRules.h"

namespace engine::io {
namespace {

using namespace nrbf;
using Kind = NrbfValue::Kind;

// Needed because std::string has no operator+ taking a string_view in C++20, and the error
// messages are put together with +.
std::string Str(std::string_view s) {
    return std::string(s);
}

// A declared member or element type. The primitive counts only for Primitive and PrimitiveArray;
// the class name is filled in for SystemClass and Class.
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
};

// The layout of a class: members[i] has the type types[i], and an object's slots follow the same
// order. One ClassMeta is shared by the object that declared it and the ClassWithId objects that
// refer back to it, hence the pointer to const in Object.
struct ClassMeta {
    bool system = false;
    std::string name;
    std::vector<std::string> members;
    std::vector<TypeInfo> types;
};

// One member or element as it stands in the input: a primitive of a typed member, a boxed primitive, a run of
// nulls, or a reference to an object (inline texts are objects too, referenced from where they stand).
struct Slot {
    // Inline and Boxed both carry their bits here, but a boxed value counts as one level of
    // nesting when it is built and an inline one does not.
    enum class Type : uint8_t { Inline, Boxed, Null, Ref };
    Type type = Type::Null;
    PrimitiveType primitive = PrimitiveType::Int32;
    // Raw bits as read, zero-extended to 64. An Int32 of -1 is held as 0x00000000FFFFFFFF, and
    // Scalar turns it back into a signed value.
    uint64_t bits = 0;   // Inline and Boxed
    // A run of nulls takes one slot whatever its length, so an array can have fewer slots than
    // elements. In a class each slot stands for exactly one member.
    int32_t number = 0;  // Null: how many; Ref: the object id
};

enum class ObjectType { Class, String, PrimitiveArray, ObjectArray, StringArray, JaggedInt32Array, RecordArray };

struct Object {
    ObjectType type = ObjectType::Class;
    int32_t id = 0;
    std::shared_ptr<const ClassMeta> meta;           // Class
    std::vector<Slot> slots;                         // Class members or array elements
    int32_t length = 0;                              // arrays
    PrimitiveType primitive = PrimitiveType::Int32;  // PrimitiveArray
    // The elements are neither copied nor decoded while parsing; Builder reads them from the input
    // at this offset.
    size_t offset = 0;                               // PrimitiveArray: where its elements start in the input
    std::string text;                                // String: the text; RecordArray: the element class

    // Filled while the value is built.
    enum class State : uint8_t { Fresh, Busy, Done };
    // Counted over the whole table before building starts, with one extra for the root. It tells
    // Build whether a finished value must be kept for a later visit.
    int references = 0;
    State state = State::Fresh;
    NrbfValue cached;  // only for objects referenced more than once
    // Bytes charged for the value with everything below it, charged again at each repeated
    // reference.
    size_t cost = 0;
};

size_t PrimitiveSize(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
            return 1;
        case PrimitiveType::Int32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::Double:
            return 8;
    }
    // Reached only for a value outside the enumerators, since the switch covers all of them.
    return 8;
}

// Gives raw bits their type. The casts to uint32_t keep the low half, and bit_cast keeps the exact
// float or double pattern, NaN payloads included.
NrbfValue Scalar(PrimitiveType p, uint64_t bits) {
    switch (p) {
        case PrimitiveType::Boolean:
            return NrbfValue::Bool(bits != 0);
        case PrimitiveType::Int32:
            return NrbfValue::Int32(static_cast<int32_t>(static_cast<uint32_t>(bits)));
        case PrimitiveType::Int64:
            return NrbfValue::Int64(static_cast<int64_t>(bits));
        case PrimitiveType::Single:
            return NrbfValue::Float(std::bit_cast<float>(static_cast<uint32_t>(bits)));
        case PrimitiveType::Double:
            return NrbfValue::Double(std::bit_cast<double>(bits));
        // A byte has no scalar form here. Primitive(false) refuses it for members and boxes, so
        // bytes come in only as arrays.
        case PrimitiveType::Byte:
            break;
    }
    throw NrbfError("unexpected primitive type");
}

// First pass: the records, into a table of objects by id. Nothing here nests: member values are primitives,
// nulls, references or inline texts, so the pass runs in constant stack.
class Parser {
public:
    explicit Parser(std::span<const uint8_t> input) : in_(input) {}

    std::span<const uint8_t> input() const { return in_; }
    int32_t rootId() const { return rootId_; }
    std::vector<Object>& objects() { return objects_; }
    // The reference points into a vector, so it holds only while the table does not grow. That is
    // true from the message end on, and Builder relies on it while it recurses.
    Object& Find(int32_t id) {
        auto it = index_.find(id);
        if (it == index_.end()) throw NrbfError("reference to object " + std::to_string(id) + ", which is not there");
        return objects_[it->second];
    }

    void Parse() {
        // The empty check comes first so that empty input is reported as a missing header and not
        // as a record cut short.
        if (in_.empty() || U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
            throw NrbfError("input does not start with a serialisation header");
        }
        rootId_ = I32();
        const int32_t headerId = I32();
        const int32_t major = I32();
        const int32_t minor = I32();
        if (rootId_ <= 0 || headerId != kHeaderId || major != kMajorVersion || minor != kMinorVersion) {
            throw NrbfError("unsupported serialisation header");
        }
        for (;;) {
            // Remembers where the record's type byte stands, for the error message below.
            const size_t at = pos_;
            const auto type = static_cast<RecordType>(U8());
            switch (type) {
                case RecordType::MessageEnd:
                    if (pos_ != in_.size()) throw NrbfError("bytes after the message end");
                    // References may point forward to objects that come later in the stream, so
                    // they can be resolved only once all records are read.
                    CountReferences();
                    return;
                case RecordType::BinaryLibrary: {
                    const int32_t id = I32();
                    Text("library name");
                    // A second record with the same id makes insert report false and is refused.
                    // The id must be registered here before any class or array that names it, as
                    // Library looks only at what was read so far.
                    if (id <= 0 || !libraries_.insert(id).second) {
                        throw NrbfError("bad library id " + std::to_string(id));
                    }
                    break;
                }
                case RecordType::BinaryObjectString:
                    StringObject();
                    break;
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                    ClassObject(type);
                    break;
                case RecordType::ArraySinglePrimitive:
                    PrimitiveArrayObject();
                    break;
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                case RecordType::BinaryArray:
                    ArrayObject(type);
                    break;
                // Nulls, references and boxed primitives also end up here: they are valid only
                // inside a class or an array, where Member and ArrayObject consume them. A second
                // stream header is refused too.
                default:
                    throw NrbfError("unexpected record type " + std::to_string(static_cast<int>(type)) + " at byte " +
                                    std::to_string(at));
            }
        }
    }

private:
    // Checks that n more bytes are there before anything is read or skipped. pos_ never passes the
    // end, so the subtraction cannot wrap, whereas pos_ + n could for a huge n.
    void Need(size_t n) const {
        if (in_.size() - pos_ < n) {
            throw NrbfError("input ends inside a record (byte " + std::to_string(pos_) + ", " + std::to_string(n) +
                            " more needed)");
        }
    }
    uint8_t U8() {
        Need(1);
        return in_[pos_++];
    }
    // Puts the little-endian value together byte by byte, so neither host byte order nor alignment
    // matters: 01 02 00 00 gives 513.
    uint32_t U32() {
        Need(4);
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(in_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint64_t U64() {
        Need(8);
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
        pos_ += 8;
        return v;
    }
    // Lengths and counts are signed in the stream. Refusing negatives here lets callers cast the
    // result to size_t.
    int32_t Count(std::string_view what) {
        const int32_t n = I32();
        if (n < 0) throw NrbfError("negative " + Str(what));
        return n;
    }

    // Reads a length prefix of seven bits per byte, lowest group first, then that many bytes. AC
    // 02 gives 0x2C + (2 << 7) = 300.
    std::string Text(std::string_view what) {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            const uint8_t b = U8();
            // The fifth byte may add only three bits, which keeps the length within 31 bits. It
            // also ends the loop, because a value up to 7 has no continuation bit.
            if (i == 4 && b > 0x07) throw NrbfError(Str(what) + ": bad length prefix");
            // A zero byte after the first adds nothing, as in 80 00 for length 0, so each length
            // has a single accepted spelling. A lone 00 is the empty text.
            if (i > 0 && b == 0) throw NrbfError(Str(what) + ": length prefix longer than needed");
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Checked before the string is made, so a false length cannot cause a large allocation.
        Need(length);
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        NrbfRules::CheckText(s, what);
        return s;
    }

    // Reads a type code and accepts only what the value model takes at that place: Byte, Int32 and
    // Single as array elements; Boolean, Int32, Int64, Single and Double as members or boxes.
    PrimitiveType Primitive(bool arrayElement) {
        const uint8_t code = U8();
        const auto p = static_cast<PrimitiveType>(code);
        const bool ok = arrayElement
                            ? (p == PrimitiveType::Byte || p == PrimitiveType::Int32 || p == PrimitiveType::Single)
                            : (p == PrimitiveType::Boolean || p == PrimitiveType::Int32 || p == PrimitiveType::Int64 ||
                               p == PrimitiveType::Single || p == PrimitiveType::Double);
        if (!ok) throw NrbfError("unsupported primitive type " + std::to_string(code));
        return p;
    }

    uint64_t Raw(PrimitiveType p) {
        switch (p) {
            case PrimitiveType::Boolean: {
                const uint8_t b = U8();
                // Only 0 and 1 are accepted, so a boolean has one spelling for each value.
                if (b > 1) throw NrbfError("bad boolean " + std::to_string(b));
                return b;
            }
            case PrimitiveType::Int32:
            case PrimitiveType::Single:
                return U32();
            case PrimitiveType::Int64:
            case PrimitiveType::Double:
                return U64();
            case PrimitiveType::Byte:
                return U8();
        }
        return 0;
    }

    int32_t Library() {
        const int32_t id = I32();
        if (!libraries_.contains(id)) throw NrbfError("unknown library id " + std::to_string(id));
        return id;
    }

    // Enters a finished object into the table. The index keeps positions, not pointers, because
    // objects_ moves its elements when it grows; the position is taken before push_back and so is
    // that of the new object.
    void Add(Object&& o) {
        if (o.id <= 0) throw NrbfError("bad object id " + std::to_string(o.id));
        if (!index_.emplace(o.id, objects_.size()).second) {
            throw NrbfError("object id " + std::to_string(o.id) + " used twice");
        }
        objects_.push_back(std::move(o));
    }

    // Used both for a text record of its own and for a text standing inline in a member or
    // element. The returned id lets Member turn the inline case into an ordinary reference.
    int32_t StringObject() {
        Object o;
        o.type = ObjectType::String;
        o.id = I32();
        o.text = Text("text");
        const int32_t id = o.id;
        Add(std::move(o));
        return id;
    }

    // Reads the id, then the layout (borrowed or spelled out), then one value per member in layout
    // order. The object enters the table last, so inline texts get their places before it and a
    // ClassWithId cannot name itself.
    void ClassObject(RecordType record) {
        Object o;
        o.type = ObjectType::Class;
        o.id = I32();
        if (record == RecordType::ClassWithId) {
            const int32_t metadataId = I32();
            // The class referred to must already have been read, since without its layout the
            // member values that follow cannot be decoded. It may itself be a ClassWithId, as that
            // holds the same shared layout.
            auto it = index_.find(metadataId);
            if (it == index_.end() || objects_[it->second].type != ObjectType::Class) {
                throw NrbfError("ClassWithId refers to " + std::to_string(metadataId) + ", which is no class");
            }
            o.meta = objects_[it->second].meta;
        } else {
            auto meta = std::make_shared<ClassMeta>();
            meta->system = record == RecordType::SystemClassWithMembersAndTypes;
            meta->name = Text("class name");
            const int32_t count = Count("member count");
            Need(static_cast<size_t>(count));  // each member name takes at least a byte
            meta->members.reserve(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i)
                meta->members.push_back(Text("member name"));
            meta->types.resize(static_cast<size_t>(count));
            // All type codes come first and the details of all types after them, so this takes two
            // loops; merging them would read the stream out of order.
            for (TypeInfo& t : meta->types) {
                const uint8_t code = U8();
                if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
                    throw NrbfError("unsupported member type " + std::to_string(code));
                }
                t.type = static_cast<BinaryType>(code);
            }
            for (TypeInfo& t : meta->types) {
                switch (t.type) {
                    case BinaryType::Primitive:
                        t.primitive = Primitive(false);
                        break;
                    case BinaryType::PrimitiveArray:
                        t.primitive = Primitive(true);
                        break;
                    case BinaryType::SystemClass:
                        t.className = Text("class name");
                        break;
                    case BinaryType::Class:
                        t.className = Text("class name");
                        Library();
                        break;
                    // String, Object, ObjectArray and StringArray have no further details in the
                    // stream.
                    default:
                        break;
                }
            }
            // Only a class that is not a system class is followed by a library id.
            if (!meta->system) Library();
            o.meta = std::move(meta);
        }
        const ClassMeta& meta = *o.meta;
        o.slots.reserve(meta.types.size());
        for (const TypeInfo& t : meta.types) {
            if (t.type == BinaryType::Primitive) {
                o.slots.push_back({Slot::Type::Inline, t.primitive, Raw(t.primitive), 0});
                continue;
            }
            // A text may stand inline only where String or Object is declared, and a boxed
            // primitive only under Object. Any other type that is not a primitive takes just a
            // null or a reference.
            const bool textAllowed = t.type == BinaryType::String || t.type == BinaryType::Object;
            o.slots.push_back(Member(meta.name, textAllowed, t.type == BinaryType::Object));
        }
        Add(std::move(o));
    }

    // Reads one member or element that is not an inline primitive. Runs of nulls are not accepted
    // here; ArrayObject handles them itself, which keeps one slot per member in classes.
    Slot Member(std::string_view owner, bool textAllowed, bool boxedAllowed) {
        const auto type = static_cast<RecordType>(U8());
        if (type == RecordType::ObjectNull) return {Slot::Type::Null, {}, 0, 1};
        if (type == RecordType::MemberReference) return {Slot::Type::Ref, {}, 0, I32()};
        // The text becomes an object with its own id, so other places can reference it as well.
        if (type == RecordType::BinaryObjectString && textAllowed) return {Slot::Type::Ref, {}, 0, StringObject()};
        if (type == RecordType::MemberPrimitiveTyped && boxedAllowed) {
            const PrimitiveType p = Primitive(false);
            return {Slot::Type::Boxed, p, Raw(p), 0};
        }
        throw NrbfError("unexpected record type " + std::to_string(static_cast<int>(type)) + " in " + Str(owner));
    }

    void PrimitiveArrayObject() {
        Object o;
        o.type = ObjectType::PrimitiveArray;
        o.id = I32();
        o.length = Count("array length");
        o.primitive = Primitive(true);
        const size_t bytes = static_cast<size_t>(o.length) * PrimitiveSize(o.primitive);
        // The whole block is checked before it is skipped, so Builder can index the elements
        // without checking bounds again.
        Need(bytes);
        o.offset = pos_;
        pos_ += bytes;
        Add(std::move(o));
    }

    // Reads the shape of the array, then slots until they account for exactly the declared length.
    // Jagged Int32 arrays and arrays of records come as BinaryArray; object and text arrays have
    // their own record types.
    void ArrayObject(RecordType record) {
        Object o;
        o.id = I32();
        if (record == RecordType::BinaryArray) {
            const uint8_t arrayType = U8();
            const int32_t rank = I32();
            if (rank != 1) throw NrbfError("unsupported array rank " + std::to_string(rank));
            o.length = Count("array length");
            const uint8_t element = U8();
            if (arrayType == static_cast<uint8_t>(BinaryArrayType::Jagged) &&
                element == static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
                if (Primitive(true) != PrimitiveType::Int32) throw NrbfError("unsupported jagged array");
                o.type = ObjectType::JaggedInt32Array;
            } else if (arrayType == static_cast<uint8_t>(BinaryArrayType::Single) &&
                       element == static_cast<uint8_t>(BinaryType::Class)) {
                o.type = ObjectType::RecordArray;
                o.text = Text("class name");
                Library();
            } else {
                throw NrbfError("unsupported array shape");
            }
        } else {
            o.type = record == RecordType::ArraySingleObject ? ObjectType::ObjectArray : ObjectType::StringArray;
            o.length = Count("array length");
        }
        // These two flags decide what may stand inline: texts and boxes in object arrays, texts
        // only in text arrays, neither in jagged or record arrays, whose elements are references
        // or nulls.
        const bool objects = o.type == ObjectType::ObjectArray;
        const bool texts = objects || o.type == ObjectType::StringArray;
        int32_t filled = 0;
        // Counts elements, not slots. For length 5, a text, a run of three nulls and a reference
        // take filled to 1, 4 and 5 and leave three slots.
        while (filled < o.length) {
            const int32_t left = o.length - filled;
            const auto type = static_cast<RecordType>(U8());
            int32_t nulls = 0;
            if (type == RecordType::ObjectNullMultiple256) {
                nulls = U8();
            } else if (type == RecordType::ObjectNullMultiple) {
                nulls = I32();
            } else {
                // Puts the type byte back, because Member reads it itself.
                --pos_;
                o.slots.push_back(Member("array", texts, objects));
                ++filled;
                continue;
            }
            // A run must cover at least one element, so each turn of the loop makes progress, and
            // must not go past the declared length. Elements relies on the slots adding up to it.
            if (nulls < 1 || nulls > left) throw NrbfError("bad run of nulls");
            o.slots.push_back({Slot::Type::Null, {}, 0, nulls});
            filled += nulls;
        }
        Add(std::move(o));
    }

    // The root gets one reference for the caller. Find throws on an id that is not in the table,
    // so a dangling reference fails here, before any value is built.
    void CountReferences() {
        Find(rootId_).references++;
        for (size_t i = 0; i < objects_.size(); ++i) {
            for (const Slot& s : objects_[i].slots) {
                if (s.type == Slot::Type::Ref) Find(s.number).references++;
            }
        }
    }

    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    int32_t rootId_ = 0;
    std::vector<Object> objects_;
    std::unordered_map<int32_t, size_t> index_;
    std::unordered_set<int32_t> libraries_;
};

// SystemClass and Class are included because a jagged array is referenced as the first and a
// record array as the second. A plain class object can stand there too, so callers still have to
// look at the kind of the result.
bool IsArrayType(BinaryType t) {
    return t == BinaryType::ObjectArray || t == BinaryType::StringArray || t == BinaryType::PrimitiveArray ||
           t == BinaryType::SystemClass || t == BinaryType::Class;
}

// Second pass: the value, from the root down, each reference resolved against the table.
class Builder {
public:
    // Keeps references to both arguments; the parser and the limits must live until Root returns.
    Builder(Parser& parser, const NrbfReader::Limits& limits) : parser_(parser), limits_(limits) {}

    NrbfValue Root() {
        // Pays for the root value itself. Values further down are paid for by the array or record
        // that holds them.
        Charge(sizeof(NrbfValue));
        NrbfValue root = Build(parser_.rootId(), 1);
        // An object still Fresh was never visited. It is refused, so nothing in the input is
        // silently dropped.
        for (const Object& o : parser_.objects()) {
            if (o.state == Object::State::Fresh) {
                throw NrbfError("object " + std::to_string(o.id) + " is not reachable from the root");
            }
        }
        return root;
    }

private:
    void Charge(size_t bytes) {
        // used_ never exceeds the limit, so the subtraction cannot wrap; comparing against what is
        // left avoids an overflow in used_ + bytes.
        if (bytes > limits_.maxValueBytes - used_) throw NrbfError("value larger than the reader's limit");
        used_ += bytes;
    }
    void Charge(size_t count, size_t each) {
        // Divides instead of multiplying, so a huge count cannot overflow. With 100 bytes left and
        // 40 each, 100 / 40 = 2, so a count of 3 is refused.
        if (each != 0 && count > (limits_.maxValueBytes - used_) / each) {
            throw NrbfError("value larger than the reader's limit");
        }
        used_ += count * each;
    }

    // Gives the depth for anything one level below, or throws. Some callers want only the check
    // and ignore the result: with a limit of 64, even a null inside an object at depth 64 is
    // refused.
    int ChildDepth(int depth) const {
        if (depth + 1 > limits_.maxDepth)
            throw NrbfError("objects nest deeper than " + std::to_string(limits_.maxDepth));
        return depth + 1;
    }

    // Compares the declared type with what the reference really leads to. Later code depends on
    // it: a member declared as an object or text array is sure to yield a List.
    static bool Fits(const TypeInfo& declared, const Object& target) {
        switch (declared.type) {
            case BinaryType::Object:
                return true;
            case BinaryType::String:
                return target.type == ObjectType::String;
            case BinaryType::SystemClass:
                return (target.type == ObjectType::Class && target.meta->system) ||
                       target.type == ObjectType::JaggedInt32Array;
            case BinaryType::Class:
                return (target.type == ObjectType::Class && !target.meta->system) ||
                       target.type == ObjectType::RecordArray;
            case BinaryType::ObjectArray:
                return target.type == ObjectType::ObjectArray;
            case BinaryType::StringArray:
                return target.type == ObjectType::StringArray;
            case BinaryType::PrimitiveArray:
                return target.type == ObjectType::PrimitiveArray && target.primitive == declared.primitive;
            // Primitive members are read inline and never become references.
            case BinaryType::Primitive:
                return false;
        }
        return false;
    }

    // The value of a slot of an object at `depth`; `declared` is the member's or the elements' declared type.
    NrbfValue SlotValue(const Slot& s, const TypeInfo& declared, int depth) {
        switch (s.type) {
            case Slot::Type::Inline:
                return Scalar(s.primitive, s.bits);
            case Slot::Type::Boxed:
                // A boxed value is not in the object table, but it still counts as a level of its
                // own.
                ChildDepth(depth);
                return Scalar(s.primitive, s.bits);
            case Slot::Type::Null:
                ChildDepth(depth);
                return NrbfValue();
            case Slot::Type::Ref:
                break;
        }
        const int child = ChildDepth(depth);
        if (!Fits(declared, parser_.Find(s.number))) {
            throw NrbfError("object " + std::to_string(s.number) + " does not fit the type it is referenced as");
        }
        return Build(s.number, child);
    }

    // Builds an object at its first visit. Its state goes from Fresh to Busy while its children
    // are built, then to Done.
    NrbfValue Build(int32_t id, int depth) {
        Object& o = parser_.Find(id);
        // Busy means that the object is still being built further up the call chain, so this
        // reference leads back into itself.
        if (o.state == Object::State::Busy) throw NrbfError("reference cycle through object " + std::to_string(id));
        if (o.state == Object::State::Done) {
            // Each repeat pays the full cost again, so a small input that references one large
            // object many times cannot get round the limit. A value that cost 1000 bytes and is
            // referenced three times counts 3000.
            Charge(o.cost);
            return o.cached;
        }
        o.state = Object::State::Busy;
        const size_t before = used_;
        NrbfValue v = Make(o, depth);
        o.state = Object::State::Done;
        // A second visit to a Done object implies at least two references, so the cached value is
        // there whenever it is needed. Objects referenced once skip the extra copy.
        if (o.references > 1) {
            o.cached = v;
            o.cost = used_ - before;
        }
        return v;
    }

    NrbfValue Make(Object& o, int depth) {
        switch (o.type) {
            case ObjectType::String:
                Charge(o.text.size());
                return NrbfValue::String(o.references > 1 ? o.text : std::move(o.text));
            case ObjectType::PrimitiveArray:
                return PrimitiveArray(o);
            case ObjectType::ObjectArray:
                return NrbfValue::List(Elements(o, {BinaryType::Object, {}, {}}, depth));
            case ObjectType::StringArray:
                return NrbfValue::List(Elements(o, {BinaryType::String, {}, {}}, depth));
            case ObjectType::JaggedInt32Array:
                return NrbfValue::List(Elements(o, {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}}, depth));
            case ObjectType::RecordArray: {
                std::vector<NrbfValue> items = Elements(o, {BinaryType::Class, {}, o.text}, depth);
                // Fits checks only that an element is not a system class. The loop below also
                // requires a Record of exactly the declared class, or null; maps and enums are
                // refused.
                for (const NrbfValue& v : items) {
                    if (!v.IsNull() && (v.GetKind() != Kind::Record || v.AsRecord().className != o.text)) {
                        throw NrbfError("element of an array of " + o.text + " is of another type");
                    }
                }
                return NrbfValue::List(std::move(items));
            }
            case ObjectType::Class:
                break;
        }
        const ClassMeta& meta = *o.meta;
        // The order of these tests matters: system classes and the map class have fixed layouts,
        // an enum is known by its single Int32 member, and whatever is left is a plain record.
        if (meta.system) return SystemClass(o, depth);
        if (meta.name == kMapClass) return Map(o, depth);
        if (meta.members.size() == 1 && meta.members[0] == kEnumMember && meta.types[0].type == BinaryType::Primitive &&
            meta.types[0].primitive == PrimitiveType::Int32) {
            // An enum does not pass through CheckRecord, so its class name is checked here.
            NrbfRules::CheckClassName(meta.name);
            Charge(meta.name.size());
            return NrbfValue::Enum(meta.name, static_cast<int32_t>(static_cast<uint32_t>(o.slots[0].bits)));
        }
        return Record(o, depth);
    }

    NrbfValue PrimitiveArray(const Object& o) {
        const size_t n = static_cast<size_t>(o.length);
        const uint8_t* p = parser_.input().data() + o.offset;
        auto u32 = [p](size_t i) {
            return static_cast<uint32_t>(p[4 * i]) | static_cast<uint32_t>(p[4 * i + 1]) << 8 |
                   static_cast<uint32_t>(p[4 * i + 2]) << 16 | static_cast<uint32_t>(p[4 * i + 3]) << 24;
        };
        // Charged before the vector is allocated.
        Charge(n, PrimitiveSize(o.primitive));
        switch (o.primitive) {
            case PrimitiveType::Byte:
                return NrbfValue::Bytes(std::vector<uint8_t>(p, p + n));
            case PrimitiveType::Int32: {
                std::vector<int32_t> v(n);
                for (size_t i = 0; i < n; ++i)
                    v[i] = static_cast<int32_t>(u32(i));
                return NrbfValue::Int32Array(std::move(v));
            }
            case PrimitiveType::Single: {
                std::vector<float> v(n);
                for (size_t i = 0; i < n; ++i)
                    v[i] = std::bit_cast<float>(u32(i));
                return NrbfValue::FloatArray(std::move(v));
            }
            default:
                break;
        }
        throw NrbfError("unsupported primitive array");
    }

    std::vector<NrbfValue> Elements(const Object& o, const TypeInfo& declared, int depth) {
        // Charged by declared length, not by slots: a run of nulls can claim a vast number of
        // elements in a few bytes, and this stops it before the reserve.
        Charge(static_cast<size_t>(o.length), sizeof(NrbfValue));
        std::vector<NrbfValue> items;
        items.reserve(static_cast<size_t>(o.length));
        for (const Slot& s : o.slots) {
            if (s.type == Slot::Type::Null) {
                ChildDepth(depth);
                // Adds default values, the same as SlotValue gives for a null. One depth check
                // covers the whole run.
                items.resize(items.size() + static_cast<size_t>(s.number));
            } else {
                items.push_back(SlotValue(s, declared, depth));
            }
        }
        return items;
    }

    // The one value behind a member that must reference an array.
    NrbfValue ArrayMember(const Object& o, size_t i, int depth) {
        const Slot& s = o.slots[i];
        // A null is refused as well, since lists and maps need their arrays to be there.
        if (s.type != Slot::Type::Ref || !IsArrayType(o.meta->types[i].type)) {
            throw NrbfError(o.meta->name + "." + o.meta->members[i] + " must reference an array");
        }
        return SlotValue(s, o.meta->types[i], depth);
    }

    // The names must match in number and in order, because callers then pick slots by fixed
    // position.
    static bool MembersAre(const ClassMeta& meta, std::initializer_list<std::string_view> names) {
        if (meta.members.size() != names.size()) return false;
        size_t i = 0;
        for (std::string_view n : names) {
            if (meta.members[i++] != n) return false;
        }
        return true;
    }

    static bool IsPrimitive(const TypeInfo& t, PrimitiveType p) {
        return t.type == BinaryType::Primitive && t.primitive == p;
    }

    // Accepts two families of system classes: a primitive wrapped in a class with one member, and
    // the generic list. Name, members and member types must all agree; anything else reaches the
    // throw at the end.
    NrbfValue SystemClass(Object& o, int depth) {
        const ClassMeta& meta = *o.meta;
        static constexpr std::pair<std::string_view, PrimitiveType> kBoxes[] = {
            {"System.Boolean", PrimitiveType::Boolean},
            {"System.Int32", PrimitiveType::Int32},
            {"System.Int64", PrimitiveType::Int64},
            {"System.Single", PrimitiveType::Single},
            {"System.Double", PrimitiveType::Double}};
        for (const auto& [name, primitive] : kBoxes) {
            if (meta.name == name && MembersAre(meta, {kBoxMember}) && IsPrimitive(meta.types[0], primitive)) {
                return Scalar(primitive, o.slots[0].bits);
            }
        }
        if (meta.name.starts_with(kListPrefix) && meta.name.ends_with(kListSuffix) &&
            MembersAre(meta, {kListItems, kListSize, kListVersion}) &&
            IsPrimitive(meta.types[1], PrimitiveType::Int32) && IsPrimitive(meta.types[2], PrimitiveType::Int32)) {
            NrbfValue items = ArrayMember(o, 0, depth);
            // The array may be longer than the list. With four items and a size of 3, the first
            // three are kept; a size above the array length is refused.
            const auto size = static_cast<int32_t>(static_cast<uint32_t>(o.slots[1].bits));
            std::vector<NrbfValue> list;
            // Packed integers become one NrbfValue each, which is new memory and so is charged on
            // top of the array. In the other branch Elements has already paid for the values.
            if (items.GetKind() == Kind::Int32Array) {
                const auto& ints = items.AsInt32Array();
                if (size < 0 || static_cast<size_t>(size) > ints.size()) throw NrbfError("bad list size");
                Charge(static_cast<size_t>(size), sizeof(NrbfValue));
                list.reserve(static_cast<size_t>(size));
                for (int32_t i = 0; i < size; ++i)
                    list.push_back(NrbfValue::Int32(ints[static_cast<size_t>(i)]));
            } else if (items.GetKind() == Kind::List) {
                list = items.AsList();
                if (size < 0 || static_cast<size_t>(size) > list.size()) throw NrbfError("bad list size");
                list.resize(static_cast<size_t>(size));
            } else {
                throw NrbfError("list items are not an array of values");
            }
            return NrbfValue::GenericList(std::move(list));
        }
        throw NrbfError("unsupported system class " + meta.name);
    }

    NrbfValue Map(Object& o, int depth) {
        const ClassMeta& meta = *o.meta;
        // Keys may come as a text or an object array, values only as an object array. Pinning the
        // types here makes sure that both members yield lists below.
        if (!MembersAre(meta, {kMapKeys, kMapValues}) ||
            (meta.types[0].type != BinaryType::StringArray && meta.types[0].type != BinaryType::ObjectArray) ||
            meta.types[1].type != BinaryType::ObjectArray) {
            throw NrbfError("malformed map");
        }
        NrbfValue keys = ArrayMember(o, 0, depth);
        NrbfValue values = ArrayMember(o, 1, depth);
        const auto& k = keys.AsList();
        const auto& v = values.AsList();
        // Keys and values are paired by position, so the lengths must agree before the loop
        // indexes both.
        if (k.size() != v.size())
            throw NrbfError("map has " + std::to_string(k.size()) + " keys for " + std::to_string(v.size()) +
                            " values");
        Charge(k.size(), sizeof(NrbfEntry));
        std::vector<NrbfEntry> entries;
        entries.reserve(k.size());
        for (size_t i = 0; i < k.size(); ++i)
            entries.emplace_back(k[i], v[i]);
        NrbfRules::CheckMapKeys(entries);
        return NrbfValue::Map(std::move(entries));
    }

    NrbfValue Record(Object& o, int depth) {
        const ClassMeta& meta = *o.meta;
        // Charged for every record, even though objects of one class share a ClassMeta.
        Charge(meta.name.size());
        Charge(meta.members.size(), sizeof(NrbfField));
        std::vector<NrbfField> fields;
        fields.reserve(meta.members.size());
        // One index serves members, types and slots, which works because a class has exactly one
        // slot per member.
        for (size_t i = 0; i < meta.members.size(); ++i) {
            Charge(meta.members[i].size());
            fields.emplace_back(meta.members[i], SlotValue(o.slots[i], meta.types[i], depth));
        }
        NrbfValue record = NrbfValue::Record(meta.name, std::move(fields));
        NrbfRules::CheckRecord(record.AsRecord());
        return record;
    }

    Parser& parser_;
    const NrbfReader::Limits& limits_;
    // Only ever grows, which lets Build take the cost of an object as the difference before and
    // after.
    size_t used_ = 0;
};

}  // namespace

NrbfValue NrbfReader::Read(std::span<const uint8_t> bytes) {
    return Read(bytes, Limits{});
}

// Parsing must finish before building starts, as Builder needs the full table and its reference
// counts. The parser stays alive until Root has returned.
NrbfValue NrbfReader::Read(std::span<const uint8_t> bytes, const Limits& limits) {
    Parser parser(bytes);
    parser.Parse();
    return Builder(parser, limits).Root();
}

}  // namespace engine::io
