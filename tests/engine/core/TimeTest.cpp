/*
 * Drives the runtime with frames of fixed length and checks the smoothed frame time: it starts at
 * the first frame, then moves a tenth of the gap per frame.
 */
#include "EngineFixture.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

using engine::Time;

class TimeTest : public testsupport::EngineTest {};

TEST_F(TimeTest, TheSmoothedFrameTimeFollowsTheFramesAndStandsStillWithGameTime) {
    Rt().RunFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(Time::SmoothDeltaTime(), 0.02f) << "the first frame starts the average";
    // 0.02 + (0.12 - 0.02) / 10 = 0.03.
    Rt().RunFrames(1, 0.12f);
    EXPECT_FLOAT_EQ(Time::SmoothDeltaTime(), 0.03f) << "a frame moves it a tenth of the way";
    Rt().RunFrames(200, 0.05f);
    EXPECT_NEAR(Time::SmoothDeltaTime(), 0.05f, 1e-5f);
    // Long frames count as capped ones, as game time does.
    Rt().RunFrames(200, 2.0f);
    EXPECT_NEAR(Time::SmoothDeltaTime(), 1.0f / 3.0f, 1e-4f);

    Rt().RunFrames(200, 0.05f);
    Time::SetTimeScale(0.5f);
    // No frame runs between the scale change and the read, so the scale applies when the value is
    // read.
    EXPECT_NEAR(Time::SmoothDeltaTime(), 0.025f, 1e-5f);
    Time::SetTimeScale(0.0f);
    EXPECT_EQ(Time::SmoothDeltaTime(), 0.0f);
    Rt().RunFrames(10, 0.05f);
    EXPECT_EQ(Time::SmoothDeltaTime(), 0.0f);
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(Time::SmoothDeltaTime(), 0.05f, 1e-5f);
}

}  // namespace
