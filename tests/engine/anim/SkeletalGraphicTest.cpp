/*
 * Drives a SkeletalGraphic through 0.1 s frames and checks what its tracks show and when they
 * report completion. The fixture builds a graphic with three animations, set to loop "idle" from
 * the start, and its listener logs each completion as "track:animation". A test starts animations
 * on numbered tracks, lets time pass, then compares that log and the track's state with what the
 * animation lengths predict.
 */
#include "EngineFixture.h"

#include "engine/anim/SkeletalGraphic.h"
#include "engine/core/Node.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

SkeletonDefinition ButtonSkeleton() {
    return {{{"idle", 1.0f}, {"press", 0.3f}, {"release", 0.4f}}, "idle", true};
}

class SkeletalGraphicTest : public testsupport::EngineTest {
protected:
    SkeletalGraphic* graphic = Node::Create("button")->AddComponent<SkeletalGraphic>(ButtonSkeleton());
    std::vector<std::string> completed;

    SkeletalGraphicTest() {
        graphic->AddCompleteListener([this](int track, const SkeletonTrack& t) {
            completed.push_back(std::to_string(track) + ":" + t.animation);
        });
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number does not lose one: 0.3 s gives 3.5, cut to 3 frames.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i)
            Rt().Tick(0.1f);
    }
};

TEST_F(SkeletalGraphicTest, StartsOnItsStartingAnimationAndKeepsAnExistingSetUp) {
    ASSERT_TRUE(graphic->IsValid());
    ASSERT_NE(graphic->GetCurrent(0), nullptr);
    EXPECT_EQ(graphic->GetCurrent(0)->animation, "idle");
    EXPECT_EQ(graphic->StartingAnimation(), "idle");
    graphic->SetAnimation(0, "press", false);
    graphic->Initialize(false);
    EXPECT_EQ(graphic->GetCurrent(0)->animation, "press");
    // Only the forced call discards the playing "press" and goes back to the starting animation.
    graphic->Initialize(true);
    EXPECT_EQ(graphic->GetCurrent(0)->animation, "idle");
}

TEST_F(SkeletalGraphicTest, OneShotCompletesOnceLoopCompletesEveryLoop) {
    graphic->SetAnimation(0, "press", false);
    Seconds(0.2f);
    EXPECT_TRUE(completed.empty());
    Seconds(0.1f);
    EXPECT_EQ(completed, (std::vector<std::string>{"0:press"}));
    Seconds(1.0f);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_TRUE(graphic->GetCurrent(0)->complete);
    EXPECT_FLOAT_EQ(graphic->GetCurrent(0)->time, 0.3f) << "it holds its last pose";

    completed.clear();
    graphic->SetAnimation(1, "release", true);
    // 1.2 s holds three 0.4 s loops. Track 0 adds nothing, as its one-shot has already completed.
    Seconds(1.2f);
    EXPECT_EQ(completed, (std::vector<std::string>{"1:release", "1:release", "1:release"}));
}

TEST_F(SkeletalGraphicTest, TimeScaleSpeedsItUp) {
    graphic->SetTimeScale(2.0f);
    graphic->SetAnimation(0, "release", false);
    // At double speed 0.2 s covers the whole 0.4 s animation.
    Seconds(0.2f);
    EXPECT_EQ(completed, (std::vector<std::string>{"0:release"}));
}

TEST_F(SkeletalGraphicTest, UnknownAnimationWarnsAndLeavesTheTrack) {
    EXPECT_FALSE(graphic->SetAnimation(0, "wave", false));
    EXPECT_EQ(graphic->GetCurrent(0)->animation, "idle");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Skeleton button: no animation \"wave\" for track 0"));
    graphic->ClearTrack(0);
    EXPECT_EQ(graphic->GetCurrent(0), nullptr);
}

}  // namespace
