#pragma once

#include "server/FunctionTable.h"
#include "server/LeagueClock.h"
#include "server/Log.h"
#include "server/ServerSettings.h"
#include "server/functions/TopCache.h"
#include "server/functions/WeeklyLeague.h"
#include "server/store/Store.h"

#include <mutex>
#include <string>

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

    // Why the store can no longer be written, once a statement found it so; empty while it can.
    std::string Unwritable() const;

private:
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
