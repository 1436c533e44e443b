/*
 * Quits a runtime whose components throw from OnQuit and checks that the exception is logged, not
 * passed on, and that unsaved preferences still reach the disk.
 */
#include "EngineFixture.h"

#include "engine/core/Component.h"
#include "engine/core/Node.h"

#include <stdexcept>

namespace {

class ThrowsAtQuit : public engine::Component {
public:
    void OnQuit() override { throw std::out_of_range("clock overflow"); }
};

class PrefsQuitTest : public testsupport::EngineTest {};

TEST_F(PrefsQuitTest, AQuitHandlerThatThrowsDoesNotStopTheStoreFromBeingSaved) {
    const auto file = TempDir() / "quit.sqlite";
    auto& prefs = Rt().AddService(std::make_unique<engine::Prefs>(file));
    engine::Node::Create("a")->AddComponent<ThrowsAtQuit>();
    // With two throwing handlers, surviving the first is not enough.
    engine::Node::Create("b")->AddComponent<ThrowsAtQuit>();
    prefs.SetInt("coins", 1500);
    EXPECT_NO_THROW(Rt().Quit());
    EXPECT_TRUE(log.ContainsSubstring("clock overflow"));
    // Reads the file afresh, independent of the live store.
    engine::Prefs onDisk(file);
    EXPECT_EQ(onDisk.GetInt("coins"), 1500);
}

}  // namespace
