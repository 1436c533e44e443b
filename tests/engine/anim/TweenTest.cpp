/*
 * Runs tweens frame by frame against plain variables and checks values, handle states and the
 * order of callbacks. Most tests build a linear tween over the fixture's value, advance the engine
 * in 0.1 s frames and compare with a figure that follows from elapsed time. Around that core they
 * cover delays, loops, pausing, time scales, early endings, sequences, delayed calls and shakes.
 * Tweens on callbacks need a live owner, and destroying either owner or target ends them. The
 * getters and setters capture variables by reference, so a variable has to outlive the steps that
 * touch it.
 */
#include "EngineFixture.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

class TweenTest : public testsupport::EngineTest {
protected:
    // What a component making these tweens would be.
    Node* owner = Node::Create("owner");
    float value = 0;
    std::vector<std::string> calls;

    // Linear easing makes the expected value simple arithmetic: start plus the range times the
    // elapsed share of the duration. The start comes through the getter and each step is written
    // through the setter, so a test can change the value in between.
    Tween ValueTo(float end, float duration) {
        return Tweens::To(
                   owner, [this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Frames of 0.1 s, so that times read as round numbers.
    void Seconds(float seconds) {
        // The 0.5 rounds to the nearest whole frame instead of cutting down, so a difference of
        // two float times such as 2.0 - 1.2 still gives 8 frames.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i)
            Rt().Tick(0.1f);
    }
    // Logs both endings into one list, so a test can check their order as well as whether they
    // ran. It changes the tween behind the handle it is given and hands that same reference back.
    Tween& Record(Tween& t) {
        return t.OnComplete([this] { calls.push_back("complete"); }).OnKill([this] { calls.push_back("kill"); });
    }
};

TEST_F(TweenTest, RunsFromTheValueItFindsToTheEndOnSchedule) {
    value = 2;
    Tween t = ValueTo(12, 1.0f);
    value = 4;  // read when the tween starts, not when it was made
    Record(t);
    Seconds(0.5f);
    // From 4 to 12, half the time gives 8. A start of 2, taken when the tween was made, would give
    // 7 here.
    EXPECT_NEAR(value, 8.0f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(value, 12.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
    Seconds(1.0f);
    EXPECT_EQ(calls.size(), 2u) << "a finished tween stays finished";
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween t = Tweens::To(
        owner, [this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    Seconds(0.5f);
    // Out-quad at half time is 1 - (1 - 0.5)² = 0.75, where a linear tween would be at 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    EXPECT_EQ(Easing::kDefault, Ease::OutQuad);
}

struct Starter : Component {
    float* out = nullptr;
    bool made = false;
    // Update runs every frame, so the flag keeps this to one tween. The pointer must be set before
    // the first frame, because the getter and setter write through it.
    void Update() override {
        if (made) return;
        made = true;
        Tweens::To(
            this, [this] { return *out; }, [this](float v) { *out = v; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, MadeDuringAFrameCountsFromTheNextFrame) {
    auto* starter = Node::Create("starter")->AddComponent<Starter>();
    starter->out = &value;
    Rt().Tick(0.1f);  // made in this frame's Update
    EXPECT_FLOAT_EQ(value, 0.0f);
    // The frame that made the tween does not count towards it, so after four more frames 0.4 s of
    // 0.5 s have passed and the value is 0.8. Counting that first frame would already have
    // finished it.
    Seconds(0.4f);
    EXPECT_NEAR(value, 0.8f, 1e-4f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, DelayPassesBeforeTheStartValueIsTaken) {
    Tween t = ValueTo(10, 1.0f).SetDelay(0.5f);
    Seconds(0.3f);
    // Changed during the delay, so the tween must start from 5. Half a second after the delay it
    // stands at 5 + 5 * 0.5 = 7.5; a start of 0 would give 5.
    value = 5;
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_TRUE(t.IsPlaying()) << "waiting out a delay counts as playing";
    Seconds(0.5f);
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroRealTimeDoesNot) {
    struct Case {
        UpdateMode mode;
        bool moves;
    };
    // Each pass makes a tween, a delayed call and a sequence on the same clock, and first runs
    // them with game time stopped. The real-time ones finish in that second, while the game-time
    // ones have to wait.
    for (Case c : {Case{UpdateMode::GameTime, false}, Case{UpdateMode::RealTime, true}}) {
        SCOPED_TRACE(c.moves ? "real time" : "game time");
        value = 0;
        Time::SetTimeScale(0.0f);
        // The callback holds a reference to this local, so the call has to run before the pass
        // ends. The second run at normal scale sees to that for the game-time case.
        bool called = false;
        Tween t = ValueTo(1, 1.0f).SetUpdateMode(c.mode);
        Tweens::DelayedCall(
            owner, 0.5f, [&] { called = true; }, c.mode == UpdateMode::RealTime);
        Sequence s = Tweens::NewSequence(owner).AppendInterval(0.5f).SetUpdateMode(c.mode);
        Seconds(1.0f);
        EXPECT_EQ(value == 1.0f, c.moves);
        EXPECT_EQ(called, c.moves);
        EXPECT_EQ(s.IsComplete(), c.moves);
        // With the scale back at 1, the game-time tweens finish their full length, which shows
        // that they were held and not dropped. It also gives the next pass a clean clock.
        Time::SetTimeScale(1.0f);
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(value, 1.0f);
        EXPECT_TRUE(called);
        EXPECT_TRUE(s.IsComplete());
    }
}

TEST_F(TweenTest, RealTimeIgnoresTheTimeScaleGameTimeFollowsIt) {
    float real = 0;
    Tweens::To(
        owner, [&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdateMode(UpdateMode::RealTime);
    ValueTo(1, 1.0f);
    Time::SetTimeScale(0.5f);
    // Six frames are 0.6 s of real time but, at half scale, only 0.3 s of game time.
    Seconds(0.6f);
    EXPECT_NEAR(real, 0.6f, 1e-4f);
    EXPECT_NEAR(value, 0.3f, 1e-4f);
}

TEST_F(TweenTest, KillStopsWhereItStandsCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*end)(Tween&);
        float value;
        std::vector<std::string> calls;
    };
    // Each ending comes at half of a 0 to 10 tween. A plain kill leaves 5 and reports only the
    // kill, while the other two write 10 and report completion first, then the kill.
    const std::vector<Case> cases = {
        {"Kill", [](Tween& t) { t.Kill(); }, 5.0f, {"kill"}},
        {"Kill(complete)", [](Tween& t) { t.Kill(true); }, 10.0f, {"complete", "kill"}},
        {"Complete", [](Tween& t) { t.Complete(); }, 10.0f, {"complete", "kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        calls.clear();
        Tween t = ValueTo(10, 1.0f);
        Record(t);
        Seconds(0.5f);
        c.end(t);
        EXPECT_NEAR(value, c.value, 1e-4f);
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(t.IsActive());
        // The handle stays safe and inert.
        Tween copy = t;
        copy.Kill();
        copy.Complete();
        Seconds(1.0f);
        EXPECT_NEAR(value, c.value, 1e-4f);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(TweenTest, CompleteBeforeTheFirstStepStillTakesTheStartAndEnd) {
    value = 3;
    bool updated = false;
    // No frame runs in this test and the 2 s delay has not begun to pass, yet completing must
    // still write the end value through the setter and run the update callback.
    Tween t = ValueTo(9, 1.0f).SetDelay(2.0f).OnUpdate([&] { updated = true; });
    t.Complete();
    EXPECT_FLOAT_EQ(value, 9.0f);
    EXPECT_TRUE(updated);
}

TEST_F(TweenTest, EmptyHandleDoesNothing) {
    Tween t;
    // The setters on an empty handle can still be chained, but their callbacks are not kept for
    // later: completing the handle below would otherwise hit the failure.
    t.SetEase(Ease::Linear).SetLoops(3).OnComplete([] { FAIL(); });
    t.Kill(true);
    t.Complete();
    t.Pause();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.Duration(), 0.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Sample {
        float at;
        float value;
    };
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        std::vector<Sample> samples;
        bool endsComplete;
    };
    // Sample times are absolute, and odd and even yoyo loops run in opposite directions. At 1.2 s
    // "yoyo x2" is 0.2 into its way back, so 10 - 2 = 8. An even number of yoyo loops ends at the
    // start value 0, an odd number at 10. The samples at 3.0 s check that a tween that finished at
    // 2.0 s no longer moves.
    const std::vector<Case> cases = {
        {"restart x2", LoopType::Restart, 2, {{0.5f, 5}, {1.5f, 5}, {2.0f, 10}, {3.0f, 10}}, true},
        {"yoyo x2", LoopType::Yoyo, 2, {{0.5f, 5}, {1.2f, 8}, {2.0f, 0}, {3.0f, 0}}, true},
        {"yoyo x3", LoopType::Yoyo, 3, {{1.5f, 5}, {2.5f, 5}, {3.0f, 10}}, true},
        {"endless yoyo", LoopType::Yoyo, -1, {{1.5f, 5}, {2.0f, 0}, {10.5f, 5}, {11.0f, 10}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int completions = 0;
        Tween t = ValueTo(10, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        float now = 0;
        for (const Sample& s : c.samples) {
            // Only the gap since the last sample is run, since the samples count from the start of
            // the tween.
            Seconds(s.at - now);
            now = s.at;
            EXPECT_NEAR(value, s.value, 1e-3f) << "at " << s.at;
        }
        EXPECT_EQ(t.IsComplete(), c.endsComplete);
        EXPECT_EQ(completions, c.endsComplete ? 1 : 0) << "completion runs once, after the last loop";
    }
}

TEST_F(TweenTest, CompletingAnEndlessYoyoEndsAtTheEndOfItsCurrentLoop) {
    Tween t = ValueTo(10, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Seconds(1.5f);  // on the way back
    t.Complete();
    // At 1.5 s the second loop is running from 10 to 0, so its end is 0. An endless tween has no
    // last loop to jump to, which is why the current one decides.
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, OneLongFrameOverManyLoopsLandsWhereTheClockSays) {
    Tween t = ValueTo(10, 0.1f).SetLoops(-1, LoopType::Yoyo);
    Rt().Tick(0.3f);  // capped game delta; 3 loops in one step
    // Three loops of 0.1 s fit in the step: forward, back, forward, ending at 10. The step must
    // carry time over loop ends, as handling one loop per frame would be right here only by luck.
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    Time::SetTimeScale(100.0f);
    Rt().Tick(0.1f);  // 10 s of game time: 100 loops, an even number, so still at the end of a forward pass
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, IntTweenRoundsAndReportsEveryStep) {
    int count = 10;
    std::vector<int> shown;
    // 10 to 0 in 2.5 s is 25 frames for only 11 whole numbers, so many steps repeat the number
    // before them. The update callback runs on those as well, hence 25 entries. After 0.5 s a
    // fifth of the way is done, which gives 8.
    Tweens::To(
        owner, [&] { return count; }, [&](int v) { count = v; }, 0, 2.5f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { shown.push_back(count); });
    Seconds(0.5f);
    EXPECT_EQ(count, 8);
    Seconds(2.0f);
    EXPECT_EQ(shown.size(), 25u);
    EXPECT_EQ(shown.back(), 0);
    // Sorted when read backwards means never rising when read forwards; repeated numbers are
    // allowed.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "a count down never counts up";
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryComponent) {
    Vector3 v{0, 0, 0};
    Color c{1, 1, 1, 1};
    Tweens::To(
        owner, [&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{2, -4, 6}, 1.0f)
        .SetEase(Ease::Linear);
    // The end colour gives the channels different distances: red goes 1 to 0, green 1 to 0.5, and
    // blue stays at 1. A mix-up between channels would show at the half-way point.
    Tweens::To(
        owner, [&] { return c; }, [&](Color x) { c = x; }, Color{0, 0.5f, 1, 0}, 1.0f)
        .SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(v.x, 1.0f, 1e-4f);
    EXPECT_NEAR(v.y, -2.0f, 1e-4f);
    EXPECT_NEAR(v.z, 3.0f, 1e-4f);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.g, 0.75f, 1e-4f);
    EXPECT_NEAR(c.b, 1.0f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
    Tween t = ValueTo(10, 1.0f);
    Seconds(0.2f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // This second must not count: 0.2 s before the pause and 0.3 s after it make half the tween,
    // so the value ends at 5.
    Seconds(1.0f);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    t.Play();
    Seconds(0.3f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
    Node* node = Node::Create("target");
    // The tween's callbacks do not touch the node. The link made by the target alone is what ends
    // the tween when the node goes.
    Tween t = ValueTo(10, 1.0f).SetTarget(node);
    Record(t);
    Seconds(0.3f);
    Destroy(node);
    Seconds(1.0f);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    // Inactive but not complete, with no callback run and nothing logged, sets this ending apart
    // from both a kill and a normal finish.
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Lines().empty());
}

// Tweens on callbacks belong to their owner: once it is destroyed none of their callbacks runs again, not even
// OnKill, whichever kind of tween carries them.
TEST_F(TweenTest, DestroyedOwnerEndsItsTweensWithoutCallbacks) {
    Node* panel = Node::Create("panel");
    Node* other = Node::Create("other");
    Tween onValue = Tweens::To(
                        panel, [this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0f)
                        .SetEase(Ease::Linear);
    // This call and the sequence below are due at 0.5 s, after the owner is destroyed at 0.3 s, so
    // either one running late would leave an entry in the log.
    Tween call = Tweens::DelayedCall(panel, 0.5f, [this] { calls.push_back("call"); });
    Sequence seq = Tweens::NewSequence(panel).AppendInterval(0.5f).AppendCallback([this] { calls.push_back("seq"); });
    // The moved node stays alive and only the owner is destroyed. Left running, the move would
    // reach x = 1 by the end of the test.
    Tween move = NodeTweens::LocalMove(other, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetOwner(panel);
    // The cast gives the list one element type, since a pointer to a sequence and a pointer to a
    // tween would not deduce together.
    for (Tween* t : {&onValue, &call, static_cast<Tween*>(&seq), &move})
        Record(*t);
    Seconds(0.3f);
    Destroy(panel);
    Seconds(1.0f);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    EXPECT_TRUE(calls.empty());
    for (Tween* t : {&onValue, &call, static_cast<Tween*>(&seq), &move})
        EXPECT_FALSE(t->IsActive());
    EXPECT_LT(other->LocalPosition().x, 0.5f) << "the node tween ended with its owner";
}

TEST_F(TweenTest, TweenOnCallbacksWithoutAnOwnerIsRefused) {
    EXPECT_FALSE(Tweens::To(
                     nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    EXPECT_FALSE(Tweens::NewSequence(nullptr).IsActive());
    EXPECT_FALSE(Tweens::DelayedCall(nullptr, 1.0f, [] {}).IsActive());
    // A refused tween must not take up a place among the active ones either, so the count stays at
    // zero.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tweens: a tween made on callbacks needs a live owner; none was made"));
}

TEST_F(TweenTest, KillByTargetAndKillAll) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    Tween onA1 = ValueTo(1, 1.0f).SetTarget(a);
    Tween onA2 = ValueTo(1, 1.0f).SetTarget(a);
    Tween onB = ValueTo(1, 1.0f).SetTarget(b);
    Tween free = ValueTo(1, 1.0f);
    // The sequence has no target of its own here and is tied to the node only through the tween
    // appended to it.
    Sequence holdsA = Tweens::NewSequence(owner).Append(ValueTo(1, 1.0f).SetTarget(a));
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Three are counted: the two single tweens and the sequence. The tween inside the sequence is
    // not counted on its own.
    EXPECT_EQ(Tweens::Kill(a), 3) << "its tweens and the sequence that animates it";
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_FALSE(onA1.IsActive() || onA2.IsActive() || holdsA.IsActive());
    EXPECT_TRUE(onB.IsActive() && free.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 2u);
    // The tween on the other node and the one without a target are left. Ending them with
    // completion writes 1 to the value although no frame has run.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_FLOAT_EQ(value, 1.0f) << "killed with completion: the end value";
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndEndsOnlyItsTween) {
    Tween bad = ValueTo(1, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    float other = 0;
    Tween good = Tweens::To(
        owner, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.2f);
    // The failing tween throws from its update callback while the other shares its frames. The
    // second one must still reach its end, so the exception cannot be allowed to leave the
    // engine's step.
    Seconds(0.2f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(good.IsComplete());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween callback failed: boom"));
}

TEST_F(TweenTest, DelayedCallRunsOnce) {
    int calls = 0;
    Tween t = Tweens::DelayedCall(owner, 0.5f, [&] { ++calls; });
    Seconds(0.4f);
    EXPECT_EQ(calls, 0);
    Seconds(0.1f);
    EXPECT_EQ(calls, 1);
    Seconds(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.IsActive());

    Tween cancelled = Tweens::DelayedCall(owner, 0.5f, [&] { ++calls; });
    cancelled.Kill();
    Seconds(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, DelayedCallWithLoopsRepeats) {
    int ticks = 0;
    Tween every = Tweens::DelayedCall(
                      owner, 0.1f, [&] { ++ticks; }, true)
                      .SetLoops(-1);
    // The last argument put the call on real time, so a stopped game clock does not hold it back:
    // ten frames give ten calls.
    Time::SetTimeScale(0.0f);
    Seconds(1.0f);
    EXPECT_EQ(ticks, 10);
    every.Kill();
    Seconds(1.0f);
    EXPECT_EQ(ticks, 10);

    int inSequence = 0;
    // Completing the sequence before any frame has run must still make all three calls of the
    // looped tween it holds, not just one.
    Tweens::NewSequence(owner).Append(Tweens::DelayedCall(owner, 0.2f, [&] { ++inSequence; }).SetLoops(3)).Complete();
    EXPECT_EQ(inSequence, 3);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthFadesAndReturnsToItsStart) {
    const Vector2 start{100, 50};
    Vector2 offset = start;
    std::vector<Vector2> path;
    // The two axes have different strengths, 30 and 10, so a shake that used one strength for both
    // would break the bound on y.
    Tweens::Shake(
        owner, [&] { return offset; }, [&](Vector2 v) { offset = v; }, 1.0f, Vector2{30, 10}, 15, 90.0f, true)
        .OnUpdate([&] { path.push_back(offset - start); });
    // Steps of 0.01 s give 100 samples over the 1 s shake, enough to compare its beginning with
    // its end.
    for (int i = 0; i < 100; ++i)
        Rt().Tick(0.01f);
    ASSERT_EQ(path.size(), 100u);
    float earlyPeak = 0, latePeak = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_LE(std::abs(path[i].x), 30.0f + 1e-3f);
        EXPECT_LE(std::abs(path[i].y), 10.0f + 1e-3f);
        // Each offset is taken as a share of its own axis's strength, so both axes can be held to
        // the same 0.5 limit. The first quarter of the samples must pass that limit and the last
        // quarter stay under it.
        const float reach = std::max(std::abs(path[i].x) / 30.0f, std::abs(path[i].y) / 10.0f);
        if (i < 25) earlyPeak = std::max(earlyPeak, reach);
        if (i >= 75) latePeak = std::max(latePeak, reach);
    }
    EXPECT_GT(earlyPeak, 0.5f) << "it does shake";
    EXPECT_LT(latePeak, 0.5f) << "and fades out";
    // Compared exactly, because the shake has to put the start value back without a leftover
    // offset.
    EXPECT_EQ(offset, start);
}

}  // namespace
