#pragma once

#include "server/Arguments.h"
#include "server/store/Store.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tbserver {

// Thrown by a handler whose answer undoes what it wrote: the transaction rolls back and the reply goes out.
struct RolledBackReply {
    std::string body;
};

// The allow-list: every server function a statement may call, with its form, its arguments and the code that
// answers it inside one transaction. A name missing here is refused.
class FunctionTable {
public:
    // Gets the checked arguments and the transaction's connection; returns the reply text.
    using Handler = std::function<std::string(const Arguments&, Connection&)>;
    // What a committed call may do: change what the tops show (a player's experience, name, region, league or
    // clan), write other rows only, or only read (which lets it run beside other readers from the start).
    enum class Effect { ChangesTops, Writes, Reads };
    struct Entry {
        FunctionSpec spec;
        Handler handler;
        Effect effect = Effect::ChangesTops;
    };

    void Add(FunctionSpec spec, Handler handler, Effect effect = Effect::ChangesTops);
    const Entry* Find(std::string_view name) const;

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace tbserver
