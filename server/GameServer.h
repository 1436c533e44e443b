#pragma once

#include "server/FunctionTable.h"
#include "server/LeagueClock.h"
#include "server/Log.h"
#include "server/ServerSettings.h"
#include "server/functions/WeeklyLeague.h"
#include "server/store/Store.h"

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

private:
    Store& store_;
    ServerSettings settings_;
    Log& log_;
    LeagueClock clock_;
    WeeklyLeague league_;
    FunctionTable table_;
};

}  // namespace tbserver
