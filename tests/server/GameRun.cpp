/*
 * Runs the game program once through the shell, pointed at a running server's two ports, waits for
 * it to end and hands back all it printed.
 */
#include "GameRun.h"

#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace servertest {

std::string PlayGame(const ServerProcess& server, const std::filesystem::path& dir, const std::string& store,
                     const std::string& arguments) {
    const auto log = dir / (store + ".log");
    const std::string base = "http://127.0.0.1:";
    // The shell splits `arguments` into words and empties the log first, so a second run under the
    // same store name replaces the earlier log. Stderr is redirected after stdout so that both
    // land in it.
    const std::string command = std::string(TB_TANKBATTLE) + " --assets " +
                                (testsupport::SourceDir() / "assets").string() + " --prefs " +
                                (dir / (store + ".sqlite")).string() + " --server " + base +
                                std::to_string(server.GamePort()) + "/" + " --time-server " + base +
                                std::to_string(server.TimePort()) + "/ " + arguments + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();
    return text.str();
}

}  // namespace servertest
