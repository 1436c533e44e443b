#pragma once

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace servertest {

// The real tankbattle-server program, started on free loopback ports with a database, for tests of the process
// as a whole. Its error output goes to a file the test can read.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& database, const std::vector<std::string>& options = {});
    // Ends the process with SIGTERM when it still runs.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int GamePort() const { return gamePort_; }
    int TimePort() const { return timePort_; }
    pid_t Pid() const { return pid_; }
    // SIGKILL, and waits for the process to be gone.
    void Kill();
    // The exit status once the process has ended by itself within `wait`; none while it still runs.
    std::optional<int> WaitForExit(std::chrono::milliseconds wait);
    // What the process has written to stderr so far.
    std::string ErrorOutput() const;

    struct Outcome {
        int status = -1;
        std::string output;
    };
    // Runs the program to its end (at most 10 s) and returns its exit status and everything it printed.
    static Outcome RunToExit(const std::string& database, const std::vector<std::string>& options = {});

private:
    pid_t pid_ = -1;
    int gamePort_ = -1;
    int timePort_ = -1;
    std::filesystem::path errors_;
};

}  // namespace servertest
