/*
 * Keeps one TypeInfo per component type, found by exact type or by a dotted name cut out of the
 * compiler's function signature text. Entries are allocated singly and never removed, so the
 * references and pointers handed out stay valid as the list grows. One mutex guards the list and
 * both maps.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::unique_ptr<TypeInfo>> infos;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

Registry& TheRegistry() {
    // Built on first use, so static initialisers that register types may run in any order.
    static Registry r;
    return r;
}

}  // namespace

std::string detail::DottedTypeName(std::string_view pretty) {
    // GCC and clang both spell it "... [with T = ns::Type]" or "... [T = ns::Type]".
    size_t at = pretty.find("T = ");
    if (at == std::string_view::npos) return std::string(pretty);
    at += 4;
    size_t end = pretty.size();
    int depth = 0;
    for (size_t i = at; i < pretty.size(); ++i) {
        char c = pretty[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        // Only a separator outside brackets ends the name: "T = a::B<c::D>; U = int]" stops at the
        // semicolon and becomes "a.B<c.D>".
        if (depth == 0 && (c == ';' || c == ']')) {
            end = i;
            break;
        }
    }
    std::string name(pretty.substr(at, end - at));
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

const TypeInfo& TypeRegistry::Register(TypeInfo info) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // A type that is already registered keeps its first entry, and the new `info` is dropped.
    if (auto it = r.byType.find(info.type); it != r.byType.end()) return *it->second;
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* p = owned.get();
    r.infos.push_back(std::move(owned));
    // emplace doesn't overwrite, so if two types share a name, the first one registered is found
    // by it.
    r.byName.emplace(p->name, p);
    r.byType.emplace(p->type, p);
    return *p;
}

const TypeInfo* TypeRegistry::Find(std::string_view dottedName) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(dottedName);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<const TypeInfo*> out;
    for (auto& i : r.infos)
        out.push_back(i.get());
    return out;
}

}  // namespace engine
