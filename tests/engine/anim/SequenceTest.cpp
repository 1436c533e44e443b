/*
 * Tests sequences, which place tweens, pauses and callbacks on one timeline and play them as a
 * unit. Parts are built by chained calls, and nothing runs until the clock ticks or the sequence
 * is completed by hand. The tweens write to plain floats, and callbacks add their names to a list,
 * so a test can check both values and order at chosen times. Further tests cover looping, nesting,
 * refused parts, and what happens when a target is destroyed or a callback kills its sequence.
 */
#include "EngineFixture.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class SequenceTest : public testsupport::EngineTest {
protected:
    Node* owner = Node::Create("owner");
    float x = 0, y = 0, z = 0;
    std::vector<std::string> calls;

    // Keeps a reference to v, so v must live as long as the tween can run. The start value is read
    // through the getter and not passed in.
    Tween Linear(float& v, float end, float duration) {
        return Tweens::To(
                   owner, [&v] { return v; }, [&v](float n) { v = n; }, end, duration)
            .SetEase(Ease::Linear);
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i)
            Rt().Tick(0.1f);
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksPlaceParts) {
    // Append places a part at the end, Join beside the part last appended, Insert at a fixed time.
    // So x rises from 0 to 1 s, y from 0 to 0.5, z from 0.25 to 0.75; the pause ends at 1.5, where
    // the callback sits, and x falls until 2.5.
    Sequence s = Tweens::NewSequence(owner)
                     .Append(Linear(x, 1, 1.0f).OnComplete(Note("x up")))
                     .Join(Linear(y, 1, 0.5f))
                     .AppendInterval(0.5f)
                     .AppendCallback([this] { calls.push_back("callback at " + std::to_string(Time::GameTime())); })
                     .Insert(0.25f, Linear(z, 1, 0.5f))
                     .Append(Linear(x, 0, 1.0f))
                     .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Seconds(0.5f);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_NEAR(y, 1.0f, 1e-4f);
    // z started at 0.25, so 0.25 of its 0.5 s have passed.
    EXPECT_NEAR(z, 0.5f, 1e-4f);
    // Stops at 1.4 s, one tick before the callback is due.
    Seconds(0.9f);
    EXPECT_EQ(calls, (std::vector<std::string>{"x up"}));
    Seconds(0.1f);
    ASSERT_EQ(calls.size(), 2u);
    // Compares 15 characters, up to the first decimal, so that rounding noise in the clock does
    // not matter.
    EXPECT_EQ(calls[1].substr(0, 15), "callback at 1.5") << calls[1];
    Seconds(0.5f);
    EXPECT_NEAR(x, 0.5f, 1e-4f) << "the last part runs back from where the first one left x";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_EQ(calls.back(), "done");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PartsRunInTimeOrderEvenWhenPassedAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Sequence&)> finish;
    };
    // Both ways pass the whole 0.9 s timeline in one step. The callback at 0.6 must still see x at
    // 1, before the last part takes it back to 0. The cast to int truncates, so "1" appears only
    // if x has fully arrived.
    const std::vector<Case> cases = {
        {"Complete", [](Sequence& s) { s.Complete(); }},
        {"one long frame",
         [this](Sequence&) {
             Time::SetTimeScale(10.0f);
             Rt().Tick(0.1f);  // a whole second of game time
             Time::SetTimeScale(1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x = 0;
        calls.clear();
        Sequence s = Tweens::NewSequence(owner)
                         .Append(Linear(x, 1, 0.3f))
                         .AppendInterval(0.3f)
                         .AppendCallback([this] { calls.push_back("mid x=" + std::to_string(static_cast<int>(x))); })
                         .Append(Linear(x, 0, 0.3f))
                         .OnComplete([this] { calls.push_back("done x=" + std::to_string(static_cast<int>(x))); });
        c.finish(s);
        EXPECT_EQ(calls, (std::vector<std::string>{"mid x=1", "done x=0"}));
        EXPECT_FLOAT_EQ(x, 0.0f);
        EXPECT_TRUE(s.IsComplete());
    }
}

TEST_F(SequenceTest, LoopsRestartOrYoyoTheWholeTimeline) {
    struct Sample {
        float at;
        float x, y;
        size_t callbacks;
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<Sample> samples;
    };
    // Each sample holds a time, x, y and the number of callbacks so far. One pass lasts 1 s: x
    // rises in the first half, the callback sits at 0.5, y rises in the second. At 1.3 a restart
    // stands at 0.3 of its second pass, so x is 0.6 and y is back at 0; a yoyo stands at 0.7 on
    // its way back, so x is 1 and y is 0.4.
    const std::vector<Case> cases = {
        {"restart x2", 2, LoopType::Restart, {{0.8f, 1, 0.6f, 1}, {1.3f, 0.6f, 0, 1}, {2.0f, 1, 1, 2}}},
        // Callbacks fire on forward passes only; the pass back re-arms them.
        {"yoyo x2", 2, LoopType::Yoyo, {{1.0f, 1, 1, 1}, {1.3f, 1, 0.4f, 1}, {2.0f, 0, 0, 1}}},
        {"yoyo x3", 3, LoopType::Yoyo, {{2.0f, 0, 0, 1}, {2.7f, 1, 0.4f, 2}, {3.0f, 1, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x = y = 0;
        calls.clear();
        Sequence s = Tweens::NewSequence(owner)
                         .Append(Linear(x, 1, 0.5f))
                         .AppendCallback(Note("half"))
                         .Append(Linear(y, 1, 0.5f))
                         .SetLoops(c.loops, c.type);
        float now = 0;
        for (const Sample& sample : c.samples) {
            // Sample times count from the start, so just the difference is played; Seconds rounds
            // it to whole ticks.
            Seconds(sample.at - now);
            now = sample.at;
            EXPECT_NEAR(x, sample.x, 1e-3f) << "at " << sample.at;
            EXPECT_NEAR(y, sample.y, 1e-3f) << "at " << sample.at;
            EXPECT_EQ(calls.size(), sample.callbacks) << "at " << sample.at;
        }
        EXPECT_TRUE(s.IsComplete());
    }
}

TEST_F(SequenceTest, JoinedSubSequenceRunsAlongside) {
    float height = 0, alpha = 0;
    // 0.2 + 0.9 + 0.9 adds up to 2 s, the same span as the height tween it is joined to.
    Sequence fade =
        Tweens::NewSequence(owner).Append(Linear(alpha, 1, 0.2f)).AppendInterval(0.9f).Append(Linear(alpha, 0, 0.9f));
    Sequence s = Tweens::NewSequence(owner).Append(Linear(height, 5, 2.0f)).Join(fade).OnComplete(Note("hide"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Seconds(0.1f);
    EXPECT_NEAR(alpha, 0.5f, 1e-3f);
    Seconds(0.9f);
    EXPECT_NEAR(alpha, 1.0f, 1e-3f);
    // At 1.5 s the fade back, which began at 1.1, has run 0.4 of its 0.9 s, and height has covered
    // three quarters of 5.
    Seconds(0.5f);
    EXPECT_NEAR(alpha, 1.0f - 0.4f / 0.9f, 1e-3f);
    EXPECT_NEAR(height, 3.75f, 1e-3f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    EXPECT_FLOAT_EQ(height, 5.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"hide"}));
    EXPECT_FALSE(fade.IsActive()) << "a part reports its sequence's state";
}

TEST_F(SequenceTest, PartWithLoopsAndDelayTakesItsWholeSpan) {
    Sequence s = Tweens::NewSequence(owner)
                     .Append(Linear(x, 1, 0.5f).SetLoops(2, LoopType::Yoyo).SetDelay(0.2f))
                     .Append(Linear(y, 1, 0.2f));
    // The delay of 0.2, two passes of 0.5 and the second part's 0.2 make 1.4.
    EXPECT_FLOAT_EQ(s.Duration(), 1.4f);
    Seconds(0.2f);
    EXPECT_NEAR(x, 0.0f, 1e-5f) << "its delay holds it back";
    // At 0.9 s the part is 0.7 s past its delay, which is 0.2 s into the pass back: 1 - 0.2 / 0.5
    // = 0.6.
    Seconds(0.7f);
    EXPECT_NEAR(x, 0.6f, 1e-3f) << "on its way back";
    EXPECT_FLOAT_EQ(y, 0.0f);
    // At 1.3 s y is halfway, having started at 1.2 when the looped part ended.
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_NEAR(y, 0.5f, 1e-3f);
}

TEST_F(SequenceTest, StartedSequenceOrUsedTweenCannotBeAdded) {
    Sequence s = Tweens::NewSequence(owner).Append(Linear(x, 1, 1.0f));
    Tween running = Linear(y, 1, 1.0f);
    // This tick starts both the sequence and the loose tween, which is what makes the two
    // additions below be refused.
    Seconds(0.1f);
    s.Append(Linear(z, 1, 0.1f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween sequence: parts can only be added before the sequence starts"));
    Sequence fresh = Tweens::NewSequence(owner).Append(running);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween sequence: only a new tween that has not run can be added"));
    fresh.Append(fresh);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween sequence: a sequence cannot contain itself"));
    // Refused parts add no time: the durations stay as they were before the calls.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(fresh.Duration(), 0.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f) << "a refused tween runs on by itself";
    EXPECT_FLOAT_EQ(z, 1.0f);
}

TEST_F(SequenceTest, DestroyedPartTargetEndsTheSequenceQuietly) {
    Node* icon = Node::Create("icon");
    // SetTarget ties this part to the icon in place of the owner, so destroying the icon affects
    // it while the owner lives on.
    Sequence s = Tweens::NewSequence(owner)
                     .Append(Linear(x, 1, 1.0f).SetTarget(icon))
                     .AppendCallback(Note("arrived"))
                     .OnComplete(Note("complete"))
                     .OnKill(Note("kill"));
    Seconds(0.5f);
    Destroy(icon);
    Seconds(1.0f);
    // Neither the completion nor the kill callback runs, and x stays where it was when the icon
    // went.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(s.IsActive());
    EXPECT_NEAR(x, 0.5f, 1e-3f);
}

// The part has played and its node is freed at the end of the frame it was destroyed in; the next loop (restarted or
// run back) must not write into it.
TEST_F(SequenceTest, LoopingSequenceNeverReplaysAPartWhoseNodeIsGone) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(type == LoopType::Restart ? "restart" : "yoyo");
        calls.clear();
        Node* icon = Node::Create("icon");
        Sequence s = Tweens::NewSequence(owner)
                         .Append(NodeTweens::LocalMove(icon, {1, 0, 0}, 0.2f))
                         .AppendInterval(0.5f)
                         .SetLoops(-1, type)
                         .OnKill(Note("kill"));
        // One pass lasts 0.7 s. At 0.4 the move is done and the pause is running, so the icon goes
        // while no part is using it.
        Seconds(0.4f);
        Destroy(icon);
        // Runs to 1.4 s, past the point where the move would play again: 0.7 for a restart, and
        // 1.2 for a yoyo, which goes back through the pause first.
        Seconds(1.0f);
        EXPECT_FALSE(s.IsActive());
        EXPECT_TRUE(calls.empty()) << "a tween whose target is gone ends without callbacks";
    }
}

TEST_F(SequenceTest, CallbackThatKillsItsSequenceStopsTheRest) {
    // Declared before it is assigned because the callback captures it by reference. The callback
    // first runs in Complete, when s already holds the sequence.
    Sequence s;
    s = Tweens::NewSequence(owner)
            .AppendCallback([&] {
                calls.push_back("first");
                s.Kill();
            })
            .AppendCallback(Note("second"))
            .Append(Linear(x, 1, 0.1f))
            .OnKill(Note("kill"));
    s.Complete();
    // The kill takes effect at once: the second callback is skipped and the tween after it does
    // not move x.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "kill"}));
    EXPECT_FLOAT_EQ(x, 0.0f);
}

TEST_F(SequenceTest, NestedTweenIsControlledThroughItsSequence) {
    Tween part = Linear(x, 1, 1.0f);
    Sequence s = Tweens::NewSequence(owner).Append(part);
    // These three calls have no effect on a tween inside a sequence: it stays active and x goes on
    // to 0.5. Killing the sequence is what ends it.
    part.Kill();
    part.Complete();
    part.Pause();
    EXPECT_TRUE(part.IsActive());
    Seconds(0.5f);
    EXPECT_NEAR(x, 0.5f, 1e-3f);
    s.Kill();
    EXPECT_FALSE(part.IsActive());
}

}  // namespace
