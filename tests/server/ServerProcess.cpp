#include "ServerProcess.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <regex>
#include <stdexcept>

namespace servertest {

ServerProcess::ServerProcess(const std::string& database) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(TB_SERVER_BINARY, TB_SERVER_BINARY, "--port", "0", "--time-port", "0", "--log-level", "off", "--database",
              database.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // The first line names the ports: "tankbattle-server: game http://127.0.0.1:P/ time http://127.0.0.1:T/ ...".
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(R"(game http://[^:]+:(\d+)/ time http://[^:]+:(\d+)/)")))
        throw std::runtime_error("tankbattle-server did not start: \"" + line + "\"");
    gamePort_ = std::stoi(m[1]);
    timePort_ = std::stoi(m[2]);
}

ServerProcess::~ServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

void ServerProcess::Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace servertest
