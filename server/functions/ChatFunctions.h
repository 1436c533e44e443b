#pragma once

#include "server/FunctionTable.h"
#include "server/LeagueClock.h"

namespace tbserver {

// The common and the clan chat: polls of the lines newer than the last one held, and sends. A line goes out
// under the sender's profile name as the server keeps it, capped in length and in lines per player and time.
class ChatFunctions {
public:
    static void Register(FunctionTable& table, const LeagueClock& clock);
};

}  // namespace tbserver
