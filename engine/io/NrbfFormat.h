#pragma once

#include <cstdint>
#include <string_view>

// Codes and names of the MS-NRBF records this build writes and reads. Shared by NrbfWriter and NrbfReader only.
namespace engine::io::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Double = 6,
    Int32 = 8,
    Int64 = 9,
    Single = 11,
};

enum class BinaryArrayType : uint8_t { Single = 0, Jagged = 1 };

inline constexpr int32_t kHeaderId = -1;
inline constexpr int32_t kMajorVersion = 1;
inline constexpr int32_t kMinorVersion = 0;

// Every class that is not a system class lives in this one library.
inline constexpr std::string_view kLibraryName = "TankBattle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kMapClass = "TankBattle.Map";
inline constexpr std::string_view kMapKeys = "Keys";
inline constexpr std::string_view kMapValues = "Values";
inline constexpr std::string_view kEnumMember = "value__";
inline constexpr std::string_view kBoxMember = "m_value";
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kListSuffix = "]]";
inline constexpr std::string_view kListItems = "_items";
inline constexpr std::string_view kListSize = "_size";
inline constexpr std::string_view kListVersion = "_version";
inline constexpr std::string_view kJaggedInt32Class = "System.Int32[][]";

// Objects nest at most this deep (the root is at depth 1, anything it references at 2, and so on), so that the
// reader's recursion stays bounded and the writer never produces what the reader refuses.
inline constexpr int kMaxDepth = 64;

}  // namespace engine::io::nrbf
