// The built program playing a whole battle twice from the same seed, as someone checking a replay runs it.
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class DeterminismProgram : public ::testing::Test {
protected:
    DeterminismProgram() : dir(testsupport::MakeTempDir("determinism")) {}
    ~DeterminismProgram() override { std::filesystem::remove_all(dir); }

    // The final scoreboard of a 200-second run of mission 0 on a fresh profile: the lines after "Battle result:".
    std::string Board(uint32_t seed, const std::string& run) const {
        const auto log = dir / (run + ".log");
        const auto prefs = dir / (run + ".sqlite");
        // Port 9 has no game server: the start-up goes on offline.
        const std::string command = std::string(TB_TANKBATTLE) + " --assets " +
                                    (testsupport::SourceDir() / "assets").string() + " --prefs " + prefs.string() +
                                    " --server http://127.0.0.1:9/ --time-server http://127.0.0.1:9/ --mission 0" +
                                    " --seed " + std::to_string(seed) + " --seconds 200 > " + log.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        const std::string output = text.str();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        const size_t result = output.rfind("Battle result:");
        EXPECT_NE(result, std::string::npos) << output;
        if (result == std::string::npos) return {};
        // The board's rows are the indented lines that follow the result line.
        std::istringstream lines(output.substr(result));
        std::string line, board;
        std::getline(lines, line);
        board = StripStamp(line) + "\n";
        while (std::getline(lines, line) && StripStamp(line).rfind("  ", 0) == 0)
            board += StripStamp(line) + "\n";
        return board;
    }

    // A log line without what precedes its message (its time and level, when the log writes them).
    static std::string StripStamp(const std::string& line) {
        const size_t at = line.find("Battle result:");
        if (at != std::string::npos) return line.substr(at);
        const size_t row = line.find("  ");
        return row == std::string::npos ? std::string() : line.substr(row);
    }

    std::filesystem::path dir;
};

TEST_F(DeterminismProgram, TheSameSeedPlaysTheSameBattle) {
    const std::string first = Board(7, "first");
    const std::string second = Board(7, "second");
    ASSERT_NE(first.find("  1. "), std::string::npos) << first;
    EXPECT_EQ(first, second);
}

}  // namespace
