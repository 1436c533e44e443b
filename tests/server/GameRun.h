#pragma once

#include "ServerProcess.h"

#include <filesystem>
#include <string>

namespace servertest {

// One run of the real game against `server`, as a user starts it: on its virtual clock, with the store
// "<dir>/<store>.sqlite" (which carries its own device id) and `arguments`. Expects a clean exit; returns the log.
std::string PlayGame(const ServerProcess& server, const std::filesystem::path& dir, const std::string& store,
                     const std::string& arguments);

}  // namespace servertest
