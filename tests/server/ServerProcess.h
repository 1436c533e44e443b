#pragma once

#include <sys/types.h>
#include <string>

namespace servertest {

// The real tankbattle-server program, started on free loopback ports with a database, for tests of the process
// as a whole.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& database);
    // Ends the process with SIGTERM when it still runs.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int GamePort() const { return gamePort_; }
    int TimePort() const { return timePort_; }
    // SIGKILL, and waits for the process to be gone.
    void Kill();

private:
    pid_t pid_ = -1;
    int gamePort_ = -1;
    int timePort_ = -1;
};

}  // namespace servertest
