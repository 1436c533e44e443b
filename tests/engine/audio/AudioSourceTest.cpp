/*
 * Plays clips of known length on an AudioSource and checks when it starts, how far it gets and
 * when it stops. Time is run as real time in 0.1 s steps, and the first test shows that the game's
 * time scale has no effect on playback. Later tests cover pitch, looping, the link between
 * playback and the enabled and active states, and which settings a copy takes over. The last one
 * repeats the lifecycle check with a subclass that replaces the enable and disable hooks.
 */
#include "EngineFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

class AudioSourceTest : public testsupport::EngineTest {
protected:
    // The source is added to an active node before it has a clip, so it wakes with nothing to play
    // and a test has to start it itself.
    AudioSource* MakeSource(float clipLength) {
        auto* s = Node::Create("audio")->AddComponent<AudioSource>();
        s->SetClip(std::make_shared<AudioClip>(AudioClip{"clip", clipLength}));
        return s;
    }
    // Real seconds in steps of 0.1 s.
    void Real(float seconds) { Rt().RunForReal(seconds, 0.1f); }
};

TEST_F(AudioSourceTest, NonLoopingClipEndsAfterItsLengthAtThePitchOnRealTime) {
    struct Case {
        float timeScale, pitch, playingUntil;
    } cases[] = {
        {1, 1, 2.0f}, {0, 1, 2.0f}, {0.25f, 1, 2.0f}, {1, 2, 1.0f}, {1, 0.5f, 4.0f}, {1, -2, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " pitch " << c.pitch);
        Time::SetTimeScale(c.timeScale);
        AudioSource* s = MakeSource(2.0f);
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        // The checks fall a little before and a little after the expected end, because playback
        // moves in whole steps and cannot be pinned to an exact moment.
        Real(c.playingUntil - 0.15f);
        EXPECT_TRUE(s->IsPlaying());
        // The wide tolerance allows for a step more or less: at pitch 2, one 0.1 s step already
        // moves playback by 0.2 s.
        EXPECT_NEAR(s->PlaybackTime(), (c.playingUntil - 0.2f) * std::fabs(c.pitch), 0.25f);
        Real(0.2f);
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_EQ(s->PlaybackTime(), 0.0f);
    }
}

TEST_F(AudioSourceTest, PitchChangedMidwayCountsFromThen) {
    AudioSource* s = MakeSource(2.0f);
    s->Play();
    Real(1.0f);
    s->SetPitch(2.0f);  // the last second of clip now takes half a second
    Real(0.4f);
    EXPECT_TRUE(s->IsPlaying());
    Real(0.2f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndStopEndsIt) {
    AudioSource* s = MakeSource(1.0f);
    s->SetLoop(true);
    s->Play();
    // Three full passes of the 1 s clip and 0.45 s of the fourth.
    Real(3.45f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->PlaybackTime(), 0.45f, 0.11f);
    // Turning the loop off does not cut the sound. About 0.55 s of the pass is left, which the
    // next 0.6 s uses up.
    s->SetLoop(false);
    Real(0.6f);
    EXPECT_FALSE(s->IsPlaying()) << "the current pass of the clip runs out";
    s->Play();
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, OnlyAnEnabledSourceOnAnActiveNodePlays) {
    AudioSource* s = MakeSource(5.0f);
    EXPECT_FALSE(s->IsPlaying()) << "the clip came after the source woke";
    // Turned off so that switching the node on again below cannot start playback by itself.
    s->SetPlayOnAwake(false);
    s->Play();
    s->GetNode()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying()) << "switching the node off stops the source";
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not play a disabled audio source"));
    s->GetNode()->SetActive(true);
    EXPECT_FALSE(s->IsPlaying()) << "does not play on awake";
    s->SetPlayOnAwake(true);
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->IsPlaying()) << "plays on awake when enabled again";
    // Replacing the clip stops playback and does not start the new clip, even with play on awake
    // set.
    s->SetClip(std::make_shared<AudioClip>(AudioClip{"other", 1}));
    EXPECT_FALSE(s->IsPlaying()) << "a new clip stops the old one";

    auto* noClip = Node::Create("silent")->AddComponent<AudioSource>();
    noClip->Play();
    EXPECT_FALSE(noClip->IsPlaying());
}

TEST_F(AudioSourceTest, SettingsAreClampedAndCopiedWithoutPlaybackState) {
    AudioSource* s = MakeSource(5.0f);
    s->SetVolume(1.5f);
    s->SetPitch(7);
    s->SetSpatialBlend(-1);
    s->SetMinDistance(10);
    s->SetMaxDistance(1000);
    EXPECT_EQ(s->Volume(), 1.0f);
    EXPECT_EQ(s->Pitch(), 3.0f);
    EXPECT_EQ(s->SpatialBlend(), 0.0f);
    // With play on awake off, a copy that played could only have taken that state from the
    // original, which is playing when it is copied.
    s->SetPlayOnAwake(false);
    s->Play();
    Node* copy = Instantiate(s->GetNode());
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_FALSE(c->IsPlaying());
    EXPECT_EQ(c->MinDistance(), 10.0f);
    EXPECT_EQ(c->MaxDistance(), 1000.0f);
    EXPECT_EQ(c->Clip(), s->Clip());
    EXPECT_TRUE(s->IsPlaying());

    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(0.25f);
    EXPECT_EQ(AudioListener::Volume(), 0.25f);
}

}  // namespace

namespace {

// A game source that overrides the lifecycle without calling the base still plays on awake and stops.
struct QuietSource : AudioSource {
    // Both hooks are empty, so starting and stopping must not depend on the base versions being
    // called.
    void OnEnable() override {}
    void OnDisable() override {}
};

TEST_F(AudioSourceTest, ASubclassSkippingTheBaseLifecycleStillPlaysOnAwakeAndStops) {
    Node* node = Node::Create("audio");
    // Switched off first, so the source does not wake until its clip is in place; activating the
    // node then finds something to play.
    node->SetActive(false);
    auto* s = node->AddComponent<QuietSource>();
    s->SetClip(std::make_shared<AudioClip>(AudioClip{"clip", 5.0f}));
    node->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    node->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
