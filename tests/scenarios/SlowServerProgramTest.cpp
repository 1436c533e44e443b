// The built program, run as a player runs it but on the virtual clock (no --realtime), against a game server and a
// time server on a slow network.
#include "EngineFixture.h"
#include "FakeGameServer.h"
#include "game/core/settings/Settings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono_literals;

// Scripts a server that answers after 200 milliseconds, runs the program against it for 20 seconds
// and counts the requests that arrived. ReadFile supplies the program's log for failure messages,
// so the directory is removed only after the last check.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SlowServerProgram, SignsInAndReadsTheSaveVersionOnTheVirtualClock) {
    testsupport::FakeGameServer server;
    server.SetDelay(200ms);
    // The server names the version the program was built with, so the version check cannot stop
    // the start-up before the sign-in.
    server.On("GetLockVersion", "version\n" + Korvalde::Content::Settings::Current().ApplicationVersion);
    server.On("Login", "id\nplayerslow");
    server.On("GetSaveVersion", "version\n0");
    // The time is worked out per request, so a late request still gets the current second.
    server.OnTime([] { return testsupport::ScriptedResponse{.body = std::to_string(std::time(nullptr))}; });

    const auto dir = testsupport::MakeTempDir("slow-server");
    const auto log = dir / "tankbattle.log";
    const std::string command = std::string(TB_TANKBATTLE) + " --assets " +
                                (testsupport::SourceDir() / "assets").string() + " --prefs " +
                                (dir / "prefs.sqlite").string() + " --server " + server.BaseUrl() + " --time-server " +
                                server.BaseUrl() + " --seconds 20 > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, hence the fatal check first.
    ASSERT_TRUE(WIFEXITED(status)) << ReadFile(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(log);

    // Exactly one call each: a slow answer must not lead to a second request.
    EXPECT_EQ(server.Calls("Login").size(), 1u) << ReadFile(log);
    EXPECT_EQ(server.Calls("GetSaveVersion").size(), 1u) << ReadFile(log);
    EXPECT_GE(server.TimeRequestCount(), 1u);
    EXPECT_TRUE(server.Violations().empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
