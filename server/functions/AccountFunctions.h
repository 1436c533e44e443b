#pragma once

#include "server/FunctionTable.h"

namespace tbserver {

class WeeklyLeague;

// Sign-in by device (Login), the server copy of the store (GetSaveVersion, GetSave, SetSave) and the profile
// upload (updateUser). Every call but Login names the player by id and touches that player's row alone.
class AccountFunctions {
public:
    static void Register(FunctionTable& table, WeeklyLeague& league);
};

}  // namespace tbserver
