/*
 * Stores entries by function name; adding a name again replaces its entry, and looking up an
 * unknown name gives null.
 */
#include "server/FunctionTable.h"

namespace tbserver {

void FunctionTable::Add(FunctionSpec spec, Handler handler, Effect effect) {
    // Copied first, because the next line moves spec away.
    std::string name = spec.name;
    entries_[std::move(name)] = Entry{std::move(spec), std::move(handler), effect};
}

const FunctionTable::Entry* FunctionTable::Find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace tbserver
