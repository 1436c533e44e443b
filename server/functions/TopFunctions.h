#pragma once

#include "server/FunctionTable.h"

namespace tbserver {

// Opponents near an experience (getBots) and the world and regional tops (getTop, getTopLocal). Rows about other
// players carry what the game shows of them, never their ids.
class TopFunctions {
public:
    static void Register(FunctionTable& table);
};

}  // namespace tbserver
