/*
 * Pins down when a Timer steps, reports and ends, by running frames of the test runtime by hand.
 * StartTimer takes a first step itself, and the later ones come at the end of each frame. The end
 * callback is called once, unless the timer is stopped before. Running timers are global state, so
 * the fixture stops them all around each test.
 */
#include "game/core/common/Timer.h"

#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "game/core/common/GlobalUpdater.h"

#include <stdexcept>
#include <vector>

namespace {

class TimerTest : public testsupport::EngineTest {
protected:
    // Timers run on without their handle, so one left over would step in the next test. Stopping
    // them in the destructor also matters because callbacks hold references to locals of the
    // finished test body.
    TimerTest() { Timer::StopAll(); }
    ~TimerTest() override { Timer::StopAll(); }
};

// Must equal the runtime's frame length, as the expected times below are computed from it.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(TimerTest, ZeroSecondsEndsInsideTheStartWhenNothingElseListens) {
    int ended = 0;
    // The callback runs before StartTimer returns, so it must not use the handle that is being
    // assigned here.
    auto timer = Timer::StartTimer(0.0f, [&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(TimerTest, ZeroSecondsEndsAtTheEndOfTheFrameBehindOtherListeners) {
    // An end-of-frame listener that does nothing is enough to put off the first step to the end of
    // the frame.
    GlobalUpdater::AddListener(GlobalUpdater::UpdaterType::EndOfFrame, [] {});
    int ended = 0;
    auto timer = Timer::StartTimer(0.0f, [&] { ++ended; });
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(timer->isActive());
    Frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(TimerTest, FirstStepInsideTheStartCountsTheCurrentFrame) {
    Frames(1);  // the current frame now lasts kFrame
    std::vector<float> updates;
    auto timer = Timer::StartTimer(1.0f, {}, false, [&](float left) { updates.push_back(left); });
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_FLOAT_EQ(updates[0], 1.0f - kFrame);
    EXPECT_FLOAT_EQ(timer->TimeLeft(), 1.0f - kFrame);
}

TEST_F(TimerTest, UpdateStepDecidesHowOftenTheTimeLeftIsReported) {
    struct Case {
        float step;
        int minCalls, maxCalls;  // over one second at 60 frames per second
    };
    for (const Case& c : {Case{0.0f, 60, 61}, Case{0.1f, 9, 11}}) {
        int updates = 0;
        // Five seconds outlast the one second run here. Step 0 reports at every frame, 60 times
        // plus perhaps once inside the start; 0.1 s is six frames, so about ten reports, with room
        // for rounding.
        auto timer = Timer::StartTimer(
            5.0f, {}, false, [&](float) { ++updates; }, c.step);
        Frames(60);
        EXPECT_GE(updates, c.minCalls) << "step " << c.step;
        EXPECT_LE(updates, c.maxCalls) << "step " << c.step;
        // The callback refers to this iteration's counter, so the timer has to stop before the
        // counter goes out of scope.
        timer->Stop();
    }
}

TEST_F(TimerTest, EndsAtTheStepAfterTheTimeIsUsedUp) {
    std::vector<float> updates;
    int ended = 0;
    Frames(1);
    auto timer = Timer::StartTimer(
        2.5f * kFrame, [&] { ++ended; }, false, [&](float left) { updates.push_back(left); });
    // Steps: inside the start (1.5 frames left), then 0.5, then -0.5 at the end of frames 1 and 2.
    Frames(2);
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_LT(updates.back(), 0.0f) << "the last report may be below 0";
    // The step that finds no time left calls the end callback and makes no further report, so the
    // reports stay at three.
    Frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(updates.size(), 3u);
    Frames(2);
    EXPECT_EQ(ended, 1);
}

TEST_F(TimerTest, GameTimeTimersWaitAtTimeScaleZeroRealTimeTimersGoOn) {
    int gameEnded = 0, realEnded = 0, gameUpdates = 0;
    auto game = Timer::StartTimer(
        0.5f, [&] { ++gameEnded; }, false, [&](float) { ++gameUpdates; });
    auto real = Timer::StartTimer(
        0.5f, [&] { ++realEnded; }, true);
    engine::Time::SetTimeScale(0.0f);
    // Drops a report made inside the start, so that only frames at time scale 0 count.
    gameUpdates = 0;
    Rt().RunForReal(1.0f);
    EXPECT_EQ(realEnded, 1);
    EXPECT_FALSE(real->isActive());
    EXPECT_EQ(gameEnded, 0);
    EXPECT_EQ(gameUpdates, 0) << "a frame of no game time reports nothing";
    EXPECT_FLOAT_EQ(game->TimeLeft(), 0.5f);
    engine::Time::SetTimeScale(1.0f);
    Rt().RunFor(0.6f);
    EXPECT_EQ(gameEnded, 1);
}

TEST_F(TimerTest, StopAndStopAllNeverCallTheEndCallback) {
    int ended = 0;
    auto a = Timer::StartTimer(1.0f, [&] { ++ended; });
    auto b = Timer::StartTimer(
        1.0f, [&] { ++ended; }, true);
    auto c = Timer::StartTimer(1.0f, [&] { ++ended; });
    Frames(10);
    const float leftA = a->TimeLeft();
    a->Stop();
    EXPECT_FALSE(a->isActive());
    // The time left freezes at the stop and stays readable.
    EXPECT_EQ(a->TimeLeft(), leftA);
    a->Stop();
    Timer::StopAll();
    EXPECT_FALSE(b->isActive());
    EXPECT_FALSE(c->isActive());
    Rt().RunFor(2.0f);
    EXPECT_EQ(ended, 0);
    // a and c started in the same frame with the same length, and no frame lies between their
    // stops, so the values match exactly.
    EXPECT_EQ(c->TimeLeft(), leftA);
}

TEST_F(TimerTest, AnUnkeptTimerStillRunsToItsEnd) {
    int ended = 0;
    // The handle is dropped at once and the timer still ends, so whatever a callback refers to
    // must outlive the timer, not the handle.
    Timer::StartTimer(0.2f, [&] { ++ended; });
    Rt().RunFor(0.5f);
    EXPECT_EQ(ended, 1);
}

TEST_F(TimerTest, ThrowingCallbackStopsItsTimerOnly) {
    int otherEnded = 0;
    auto broken = Timer::StartTimer(0.1f, [] { throw std::runtime_error("end failed"); });
    auto other = Timer::StartTimer(0.3f, [&] { ++otherEnded; });
    Rt().RunFor(0.5f);
    EXPECT_FALSE(broken->isActive());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "end failed"), 1u);
    EXPECT_EQ(otherEnded, 1);

    auto brokenUpdate = Timer::StartTimer(1.0f, {}, false, [](float) { throw std::runtime_error("update failed"); });
    // A timer still running would throw again in these frames; the single log line shows that the
    // first throw ended it.
    Frames(2);
    EXPECT_FALSE(brokenUpdate->isActive());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "update failed"), 1u);
}

TEST_F(TimerTest, CallbacksMayStartAndStopTimers) {
    std::shared_ptr<Timer> self, chained;
    int chainedEnded = 0;
    self = Timer::StartTimer(
        0.1f, [&] { chained = Timer::StartTimer(0.1f, [&] { ++chainedEnded; }); }, false,
        [&](float left) {
            // self is still null during the step inside the start. That is harmless only because
            // about 0.1 s are left then, so the condition is false.
            if (left < 0.05f) self->Stop();
        });
    Rt().RunFor(0.5f);
    EXPECT_FALSE(self->isActive());
    EXPECT_EQ(chained, nullptr) << "stopped from its own update, it never ended";

    auto first = Timer::StartTimer(0.05f, [&] { chained = Timer::StartTimer(0.05f, [&] { ++chainedEnded; }); });
    Rt().RunFor(0.5f);
    // Here the end callback did run and started the second timer. Its count of 1 includes nothing
    // from the first half, where the chain was not started.
    ASSERT_NE(chained, nullptr);
    EXPECT_EQ(chainedEnded, 1);
}

}  // namespace
