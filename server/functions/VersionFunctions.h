#pragma once

#include "server/FunctionTable.h"
#include "server/ServerSettings.h"

namespace tbserver {

// GetLockVersion (the start-up's check) and GetVersion (the ping): the versions the server was started with.
class VersionFunctions {
public:
    static void Register(FunctionTable& table, const ServerSettings& settings);
};

}  // namespace tbserver
