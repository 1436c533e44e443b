/*
 * Checks the ways a singleton component can be obtained: made on demand, adopted from the scene,
 * picked with an error when there are two, or refused once an instance has been destroyed. The
 * outcome is settled in the call to Instance(), and the log line it writes shows which way it
 * went. That state is static and outlives a test, so the fixture clears it at both ends.
 */
#include "game/core/common/Singleton.h"

#include "EngineFixture.h"
#include "engine/core/Node.h"

// Outside the unnamed namespace, so that its type name reads as the game's would.
struct SingletonProbe : Singleton<SingletonProbe> {};

namespace {

class SingletonTest : public testsupport::EngineTest {
protected:
    // One test ends with the instance destroyed, a state in which Instance() gives null; without
    // the reset a later test would inherit it.
    SingletonTest() { SingletonProbe::ResetForTests(); }
    ~SingletonTest() override { SingletonProbe::ResetForTests(); }
};

TEST_F(SingletonTest, MakesOneKeptInstanceWhenNoneIsLoaded) {
    SingletonProbe* made = SingletonProbe::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetNode()->Name(), "SingletonProbe (Singleton)");
    EXPECT_TRUE(made->GetNode()->IsKeptAcrossLoads());
    EXPECT_TRUE(log.ContainsSubstring(
        "[Singleton] An instance of SingletonProbe is needed in the scene, so 'SingletonProbe (Singleton)'"));
    EXPECT_EQ(SingletonProbe::Instance(), made);
    // Creation logs exactly one line, so a repeated lookup has to stay silent.
    EXPECT_EQ(log.Lines().size(), 1u) << "the second call only returns the instance";
}

TEST_F(SingletonTest, UsesAnInstanceAlreadyInTheScene) {
    SingletonProbe* placed = engine::Node::Create("SingletonProbePlayer")->AddComponent<SingletonProbe>();
    EXPECT_EQ(SingletonProbe::Instance(), placed);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "[Singleton] Using instance already created: SingletonProbePlayer"));
}

TEST_F(SingletonTest, TwoInstancesInTheSceneAreAnError) {
    SingletonProbe* first = engine::Node::Create("a")->AddComponent<SingletonProbe>();
    engine::Node::Create("b")->AddComponent<SingletonProbe>();
    // The error does not stop the lookup: it still answers, with the component added first.
    EXPECT_EQ(SingletonProbe::Instance(), first);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                             "Reopenning the scene might fix it."));
}

TEST_F(SingletonTest, NoneIsMadeAgainOnceAnInstanceWasDestroyed) {
    engine::DestroyImmediate(SingletonProbe::Instance()->GetNode());
    EXPECT_EQ(SingletonProbe::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "[Singleton] Instance 'SingletonProbe' already destroyed on application quit. Won't create again - "
        "returning null."));
}

}  // namespace
