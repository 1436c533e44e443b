// The built program opening a battle straight after start-up, as someone watching a battle from outside runs it.
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the built executable through the shell with its own asset path and a preference file in a
// temporary directory, then judges it by exit status, log text and the files it leaves. Start
// blocks until the program ends, so the log is complete when it is read. Bad options must stop the
// program before start-up, and a good mission must reach its arena and leave a profile that the
// next run can use.
struct ProgramRun {
    // Stays -1 when the shell did not exit normally. Real exit codes run from 0 to 255, so the two
    // cannot be confused.
    int status = -1;
    std::string output;
};

class ArenaMissionProgram : public ::testing::Test {
protected:
    ArenaMissionProgram() : dir(testsupport::MakeTempDir("arena-mission")) {}
    ~ArenaMissionProgram() override { std::filesystem::remove_all(dir); }

    // The options are pasted unquoted into the shell line, so they are split at spaces and the
    // shell removes quotes: '' reaches the program as an empty argument. Each call overwrites the
    // log, but the preference file carries over between calls in one test.
    ProgramRun Start(const std::string& options) const {
        const auto log = dir / "tankbattle.log";
        // Port 9 has no game server: the start-up goes on offline, as it does on a device without a network.
        const std::string command = std::string(TB_TANKBATTLE) + " --assets " +
                                    (testsupport::SourceDir() / "assets").string() + " --prefs " + Prefs().string() +
                                    " --server http://127.0.0.1:9/ --time-server http://127.0.0.1:9/ " + options +
                                    " > " + log.string() + " 2>&1";
        ProgramRun run;
        const int status = std::system(command.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        run.output = text.str();
        return run;
    }
    std::filesystem::path Prefs() const { return dir / "prefs.sqlite"; }

    std::filesystem::path dir;
};

TEST_F(ArenaMissionProgram, AMissionIdThatIsNoNumberOrNoMissionIsRefusedBeforeAnythingRuns) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "--mission: \"abc\" is not a mission ID"}, {"1x", "--mission: \"1x\" is not a mission ID"},
        {"''", "--mission: \"\" is not a mission ID"},     {"9", "--mission: no mission with ID 9 in "},
        {"-1", "--mission: no mission with ID -1 in "},
    };
    for (const auto& [id, error] : cases) {
        const ProgramRun run = Start(std::string("--mission ") + id + " --seconds 1");
        EXPECT_EQ(run.status, 2) << id << "\n" << run.output;
        EXPECT_NE(run.output.find(error), std::string::npos) << id << "\n" << run.output;
        EXPECT_EQ(run.output.find("FirstLevelLoad"), std::string::npos) << id;
        // The preference file must not even be created, which shows that the refusal comes before
        // the store is opened.
        EXPECT_FALSE(std::filesystem::exists(Prefs())) << id;
    }
}

TEST_F(ArenaMissionProgram, NumbersThatAreNotFiniteAreRefusedWithTheUsage) {
    // NaN needs its own check because every ordered comparison with it is false, so a test such as
    // "less than zero" lets it through. 1e999 is too large for a double and covers overflow as
    // well as the spelled-out infinity.
    for (const char* options : {"--fps nan", "--seconds nan", "--seconds inf", "--fps -nan", "--seconds 1e999"}) {
        const ProgramRun run = Start(options);
        EXPECT_EQ(run.status, 2) << options << "\n" << run.output;
        EXPECT_NE(run.output.find("Usage:"), std::string::npos) << options << "\n" << run.output;
        EXPECT_EQ(run.output.find("FirstLevelLoad"), std::string::npos) << options;
    }
}

TEST_F(ArenaMissionProgram, AGoodMissionOpensItsArenaAsAReturningPlayerAndPicturesTheEnd) {
    const auto picture = dir / "end.png";
    const ProgramRun battle = Start("--mission 2 --seconds 6 --screenshot " + picture.string());
    ASSERT_EQ(battle.status, 0) << battle.output;
    EXPECT_NE(battle.output.find("FirstLevelLoad: opening City"), std::string::npos) << battle.output;
    EXPECT_NE(battle.output.find("Arena City: built from City.json"), std::string::npos) << battle.output;
    EXPECT_TRUE(std::filesystem::exists(picture));
    // The profile was new (its first start would be the training ground); it is now past the first-visit tutorial.
    const ProgramRun next = Start("--seconds 4");
    // This run names no mission and uses the same preference file, so opening Hungar depends on
    // what the battle run saved.
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_NE(next.output.find("FirstLevelLoad: opening Hungar"), std::string::npos) << next.output;
}

}  // namespace
