// The built program against a preference store that another process holds locked while it starts.
#include "EngineFixture.h"
#include "StoreLock.h"
#include "engine/data/Prefs.h"
#include "engine/platform/Device.h"

#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the program for 60 frames on one preference file, first alone and then while a lock is held
// on it, and compares what the file contains afterwards. RunProgram returns the raw result of
// std::system, where 0 means a normal exit with status 0.
int RunProgram(const fs::path& prefs, const fs::path& output) {
    const std::string command = std::string("'") + TB_TANKBATTLE + "' --frames 60 --assets '" +
                                (testsupport::SourceDir() / "assets").string() + "' --prefs '" + prefs.string() +
                                "' > '" + output.string() + "' 2>&1";
    return std::system(command.c_str());
}

TEST(LockedStoreProgram, AStoreLockedForASecondAtStartKeepsTheDataAndTheDeviceId) {
    const fs::path dir = testsupport::MakeTempDir("tankbattle-locked-store");
    const fs::path file = dir / "prefs.sqlite";
    ASSERT_EQ(RunProgram(file, dir / "first.log"), 0);
    std::string id;
    {
        // The inner block destroys this Prefs before the lock is taken and the program starts
        // again.
        engine::Prefs prefs(file);
        id = prefs.GetString(engine::Device::UniqueIdentifierKey);
        // Something only the player's earlier runs could have written.
        prefs.SetString("probe", "kept");
        prefs.Save();
    }
    // Without a real ID here, the comparison at the end could pass on two empty strings.
    ASSERT_EQ(id.size(), 32u);

    {
        testsupport::StoreLock lock(file, std::chrono::milliseconds(1000));
        ASSERT_EQ(RunProgram(file, dir / "second.log"), 0);
        EXPECT_TRUE(lock.Release());
    }
    // A new Prefs object reads what the second run left in the file.
    engine::Prefs after(file);
    EXPECT_EQ(after.GetString(engine::Device::UniqueIdentifierKey), id);
    EXPECT_EQ(after.GetString("probe"), "kept");
    fs::remove_all(dir);
}

}  // namespace
