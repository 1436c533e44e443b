/*
 * Runs the server binary as a child process and follows it through its pid, a pipe and a file for
 * its errors. The constructor blocks until the child has printed its first line and takes both
 * ports from it, so a constructed object has known ports. Kill, WaitForExit and the destructor
 * share pid_: it is positive until the child has been reaped and -1 afterwards, which keeps a
 * later call from signalling a pid the system may have given to another process. RunToExit needs
 * no object and collects both output streams from one pipe.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace servertest {
namespace {

std::vector<std::string> Arguments(const std::string& database, const std::vector<std::string>& options) {
    // Port 0 lets the system pick free ports, so servers can run side by side; the caller's
    // options follow the defaults.
    std::vector<std::string> args{TB_SERVER_BINARY, "--port",  "0",          "--time-port", "0",
                                  "--log-level",    "warning", "--database", database};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// Starts the program with stdout into a pipe and stderr into `errors` (or the pipe too when empty).
pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& errors, int& out) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        if (errors.empty()) {
            dup2(pipeEnds[1], STDERR_FILENO);
        } else {
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDERR_FILENO);
        }
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent by fork.
        _exit(127);
    }
    // While the parent held a write end, read would never report end of file, and a child that
    // died silently would block the constructor forever.
    close(pipeEnds[1]);
    out = pipeEnds[0];
    return pid;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& database, const std::vector<std::string>& options) {
    char pattern[] = "/tmp/tb-server-errors-XXXXXX";
    // mkstemp creates the file and writes its real name over the X's; the child later opens it by
    // that name.
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    errors_ = pattern;
    int out = -1;
    pid_ = Spawn(Arguments(database, options), errors_, out);
    // The first line names the ports: "tankbattle-server: game http://127.0.0.1:P/ time http://127.0.0.1:T/ ...".
    std::string line;
    char c = 0;
    while (read(out, &c, 1) == 1 && c != '\n')
        line += c;
    close(out);
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(R"(game http://[^:]+:(\d+)/ time http://[^:]+:(\d+)/)"))) {
        // The destructor does not run when a constructor throws, so the child has to be ended and
        // reaped here.
        const std::string errors = ErrorOutput();
        Kill();
        throw std::runtime_error("tankbattle-server did not start: \"" + line + "\" " + errors);
    }
    gamePort_ = std::stoi(m[1]);
    timePort_ = std::stoi(m[2]);
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove(errors_, ignored);
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::optional<int> ServerProcess::WaitForExit(std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (pid_ > 0) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // Death by a signal is reported as 128 plus its number, so SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

std::string ServerProcess::ErrorOutput() const {
    std::ifstream in(errors_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ServerProcess::Outcome ServerProcess::RunToExit(const std::string& database, const std::vector<std::string>& options) {
    int out = -1;
    const pid_t pid = Spawn(Arguments(database, options), {}, out);
    Outcome outcome;
    // A blocking read on a silent child would keep the loop from noticing its 10 s limit.
    fcntl(out, F_SETFL, O_NONBLOCK);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < end) {
        char buffer[512];
        const ssize_t got = read(out, buffer, sizeof buffer);
        if (got > 0) outcome.output.append(buffer, static_cast<size_t>(got));
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (got <= 0 && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    char buffer[512];
    // The child may have written between the last read and its exit, so what is left in the pipe
    // is fetched before closing.
    for (ssize_t got; (got = read(out, buffer, sizeof buffer)) > 0;)
        outcome.output.append(buffer, static_cast<size_t>(got));
    close(out);
    outcome.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace servertest
