/*
 * Tests a component that plays one named clip at a time: starting, stopping, running out, looping
 * and starting by itself on activation. Each test first builds the component through the fixture
 * with automatic play on or off, then moves the clock in steps of 0.1 s. The first clip in the
 * list, a one-shot of 1.2 s, is the one played when no name is given.
 */
#include "EngineFixture.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class LegacyAnimationTest : public testsupport::EngineTest {
protected:
    Node* node = Node::Create("light");
    LegacyAnimation* animation = nullptr;

    // Must run before a test touches the animation pointer, which is null until then.
    void Make(bool playAutomatically) {
        // Added to an inactive node so that the setting counts from the first activation.
        node->SetActive(false);
        animation = node->AddComponent<LegacyAnimation>(std::vector<AnimationClip>{
            {"MoneyGainLight", 1.2f, false, {}},
            {"Spin", 0.5f, true, {}},
        });
        animation->SetPlayAutomatically(playAutomatically);
        node->SetActive(true);
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i)
            Rt().Tick(0.1f);
    }
};

TEST_F(LegacyAnimationTest, OneShotClipStopsAtItsEndLoopingClipGoesOn) {
    Make(false);
    EXPECT_FALSE(animation->IsPlaying());
    ASSERT_NE(animation->GetClip("MoneyGainLight"), nullptr);
    EXPECT_FLOAT_EQ(animation->GetClip("MoneyGainLight")->length, 1.2f);
    EXPECT_EQ(animation->GetClip("Missing"), nullptr);

    EXPECT_TRUE(animation->Play("MoneyGainLight"));
    EXPECT_TRUE(animation->IsPlaying("MoneyGainLight"));
    // Eleven ticks leave the 1.2 s clip still playing; the twelfth reaches its end and stops it.
    Seconds(1.1f);
    EXPECT_TRUE(animation->IsPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(animation->IsPlaying());

    EXPECT_TRUE(animation->Play("Spin"));
    // Six loops of the 0.5 s clip.
    Seconds(3.0f);
    EXPECT_TRUE(animation->IsPlaying("Spin"));
    animation->Stop("MoneyGainLight");
    EXPECT_TRUE(animation->IsPlaying()) << "stopping another clip leaves this one";
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(LegacyAnimationTest, PlayingAgainStartsOverAndUnknownClipChangesNothing) {
    Make(false);
    animation->Play();
    Seconds(1.0f);
    EXPECT_NEAR(animation->Time(), 1.0f, 1e-4f);
    animation->Play();
    EXPECT_FLOAT_EQ(animation->Time(), 0.0f);
    // A failed start returns false and leaves the running clip alone.
    EXPECT_FALSE(animation->Play("Missing"));
    EXPECT_TRUE(animation->IsPlaying("MoneyGainLight"));
}

TEST_F(LegacyAnimationTest, PlaysItsDefaultClipWhenActivatedIfAskedTo) {
    Make(true);
    EXPECT_TRUE(animation->IsPlaying("MoneyGainLight"));
    Seconds(1.2f);
    EXPECT_FALSE(animation->IsPlaying());
    // Activation starts the default clip each time, not just the first, so a clip that ran out
    // plays again.
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying("MoneyGainLight"));
}

TEST_F(LegacyAnimationTest, RunsOnGameTime) {
    Make(false);
    animation->Play();
    Time::SetTimeScale(0.0f);
    // Two seconds would outlast the 1.2 s clip on real time; at scale 0 it stays at its start.
    Seconds(2.0f);
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(animation->Time(), 0.0f);
}

}  // namespace
