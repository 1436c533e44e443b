#pragma once

#include "server/FunctionTable.h"
#include "server/functions/TopCache.h"

namespace tbserver {

// Opponents near an experience (getBots) and the world and regional tops (getTop, getTopLocal). Rows about other
// players carry what the game shows of them, never their ids. The tops' rows are kept in the cache.
class TopFunctions {
public:
    static void Register(FunctionTable& table, TopCache& cache);
};

}  // namespace tbserver
