#pragma once

#include "server/FunctionTable.h"
#include "server/LeagueClock.h"
#include "server/Log.h"
#include "server/ServerSettings.h"
#include "server/functions/TopCache.h"
#include "server/functions/WeeklyLeague.h"
#include "server/store/Store.h"

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <variant>

namespace tbserver {

// The game server behind the HTTP front: reads a statement strictly, finds its function on the allow-list, checks
// its arguments and answers it with the server's own queries in one transaction. It never runs statement text.
// Safe to call from several threads.
class GameServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };

    GameServer(Store& store, ServerSettings settings, Log& log, LeagueClock clock = {});

    // One statement as the game sends it in "req". A statement the server will not run is answered 400, a storage
    // failure 500; both are logged.
    Answer Handle(const std::string& statement);
    // The same without waiting on the store: the statement is read and checked on the calling thread, a read is
    // handed to `runRead` (false when it has no room: then nothing runs and Submit returns false), a write to the
    // store's writers. `done` gets the answer, on whichever thread has it.
    using Job = std::function<void()>;
    bool Submit(const std::string& statement, std::function<void(Answer)> done,
                const std::function<bool(Job)>& runRead);

    // Why the store can no longer be written, once a statement found it so; empty while it can.
    std::string Unwritable() const;

private:
    // A statement read and checked, ready to run.
    struct Call {
        const FunctionTable::Entry* entry = nullptr;
        Arguments args;
        std::string function;
    };
    // The call a statement makes, or the answer that refuses it.
    std::variant<Call, Answer> Prepare(const std::string& statement);
    // Runs the call in a transaction of its own and waits for it.
    Answer Run(const Call& call);
    // The answer of a call whose transaction wrote `body` and ended with `error` (none: committed).
    Answer Finish(const Call& call, std::string body, std::exception_ptr error);

    Store& store_;
    ServerSettings settings_;
    Log& log_;
    LeagueClock clock_;
    WeeklyLeague league_;
    TopCache tops_;
    FunctionTable table_;
    mutable std::mutex failureMutex_;
    std::string unwritable_;
};

}  // namespace tbserver
