/*
 * Checks when per-stage hooks run within a frame and how long they last. A test ties callbacks to
 * stages with AddHook, drives the runtime by hand through Tick or RunFor, and compares what was
 * recorded with the expected order. A hook lives as long as its Subscription, so the tests keep
 * subscriptions in variables for as long as they want the callback. The last test measures
 * simulated time against a real steady clock, so it takes real time to run.
 */
#include "EngineFixture.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Probe : Component {
    std::vector<std::string>* frame = nullptr;
    void FixedUpdate() override { frame->push_back("FixedUpdate"); }
    void Update() override { frame->push_back("Update"); }
    void LateUpdate() override { frame->push_back("LateUpdate"); }
};

class FrameHooksTest : public testsupport::EngineTest {
protected:
    // One frame long enough for a fixed step, so that every stage runs once.
    std::vector<FrameStage> OneFrame() {
        ran.clear();
        Rt().Tick(0.02f);
        return ran;
    }
    // The caller must keep the returned subscription; once it is destroyed or reset, the stage is
    // no longer recorded.
    Subscription Record(FrameStage stage) {
        return Rt().AddHook(stage, [this, stage] { ran.push_back(stage); });
    }
    std::vector<FrameStage> ran;
};

// Relies on the stages being numbered from 0 without gaps, since each index is cast straight to a
// stage. The result is the order expected of a frame.
std::vector<FrameStage> AllStages() {
    std::vector<FrameStage> all;
    for (size_t i = 0; i < kFrameStageCount; ++i)
        all.push_back(static_cast<FrameStage>(i));
    return all;
}

TEST_F(FrameHooksTest, StagesRunInTheTablesOrderWhicheverServiceCameFirst) {
    std::vector<FrameStage> forward = AllStages();
    std::vector<FrameStage> backward(forward.rbegin(), forward.rend());
    std::vector<FrameStage> shuffled = forward;
    // Moves the first four stages to the end, so registration starts with stage 4 and finishes
    // with stage 3.
    std::rotate(shuffled.begin(), shuffled.begin() + 4, shuffled.end());
    for (const auto& order : {forward, backward, shuffled}) {
        // Declared inside the loop so that one round's hooks end before the next round registers
        // its own. Kept outside, they would make the second round record each stage twice.
        std::vector<Subscription> hooks;
        for (FrameStage stage : order)
            hooks.push_back(Record(stage));
        EXPECT_EQ(OneFrame(), forward);
    }
}

TEST_F(FrameHooksTest, StagesSitAtTheirPlacesInTheFrame) {
    std::vector<std::string> frame;
    Node::Create("probe")->AddComponent<Probe>()->frame = &frame;
    // Running this before the hooks exist keeps the start-up frame out of the comparison. It
    // leaves 0.01 s towards the next fixed step, so the measured tick reaches 0.03 s, still
    // expected to give a single FixedUpdate.
    Rt().Tick(0.01f);  // the probe's Start
    std::vector<Subscription> hooks;
    for (FrameStage stage :
         {FrameStage::PhysicsStep, FrameStage::NetworkPump, FrameStage::Animation, FrameStage::ScreenCapture})
        hooks.push_back(Rt().AddHook(stage, [&frame, stage] { frame.push_back(std::to_string(int(stage))); }));
    frame.clear();
    Rt().Tick(0.02f);
    const std::string physics = std::to_string(int(FrameStage::PhysicsStep));
    const std::string network = std::to_string(int(FrameStage::NetworkPump));
    const std::string animation = std::to_string(int(FrameStage::Animation));
    const std::string capture = std::to_string(int(FrameStage::ScreenCapture));
    EXPECT_EQ(frame,
              (std::vector<std::string>{"FixedUpdate", physics, network, "Update", animation, "LateUpdate", capture}));
}

TEST_F(FrameHooksTest, AHookEndsWithItsSubscriptionAlsoWhileHooksRun) {
    Subscription first, second, third;
    int secondRuns = 0;
    // The callback goes on using its captures after resetting its own subscription, so the runtime
    // must keep a running callable intact until it returns.
    first = Rt().AddHook(FrameStage::UiRefresh, [&] {
        ran.push_back(FrameStage::UiRefresh);
        first.Reset();   // itself, while it runs
        second.Reset();  // a later hook of the same stage
        third = Record(FrameStage::UiRefresh);
    });
    second = Rt().AddHook(FrameStage::UiRefresh, [&] { ++secondRuns; });
    // The first frame records one entry, from the first hook; the second frame's single entry
    // comes from the third. With the third reset as well, nothing is recorded.
    EXPECT_EQ(OneFrame(), std::vector<FrameStage>{FrameStage::UiRefresh});
    EXPECT_EQ(secondRuns, 0);
    EXPECT_EQ(OneFrame(), std::vector<FrameStage>{FrameStage::UiRefresh}) << "the hook added in a run runs next frame";
    third.Reset();
    EXPECT_TRUE(OneFrame().empty());
}

TEST(FrameHooksLifetime, ASubscriptionThatOutlivesItsRuntimeEndsQuietly) {
    // Declared outside the inner block so that both outlive the runtime, and resetting them
    // afterwards must be harmless.
    Subscription hook, hold;
    {
        Runtime runtime;
        hook = runtime.AddHook(FrameStage::Animation, [] {});
        hold = runtime.HoldToWallClock();
    }
    hook.Reset();
    hold.Reset();
    EXPECT_FALSE(hook.Active());
}

// The pacing rule: while a hold lives, game time never runs ahead of the real time since the hold began.
TEST_F(FrameHooksTest, AHeldClockKeepsBehindTheWallClockAndRunsFreeAfter) {
    using Clock = std::chrono::steady_clock;
    auto hold = Rt().HoldToWallClock();
    // The runtime's own clock supplies the simulated side of the comparison, and steady_clock the
    // real side.
    const double gameStart = Rt().TimeData().realtimeSinceStartup;
    const auto wallStart = Clock::now();
    Rt().RunFor(0.15f);
    const double game = Rt().TimeData().realtimeSinceStartup - gameStart;
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - wallStart).count(), game - 1e-3);
    // RunFor must cover at least the time asked for; the small margin absorbs float rounding.
    EXPECT_GE(game, 0.15 - 1e-6);

    hold.Reset();
    const auto freeStart = Clock::now();
    Rt().RunFor(120.0f);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - freeStart).count(), 60.0)
        << "two minutes of game time without a hold run faster than real time";
}

}  // namespace
