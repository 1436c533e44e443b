/*
 * Tests coroutines that run on a component and advance with the frame loop, along with the named
 * delayed calls of Invoke and InvokeRepeating. StartRoutine runs a body up to its first wait;
 * after that the runtime resumes it when the wait is met, and the returned handle tells whether it
 * is still running. The bodies append to vectors owned by the test, so a comparison of the log
 * shows both order and timing. Several tests end a routine from outside or from within itself, by
 * deactivation, destruction or an exception.
 */
#include "EngineFixture.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// An empty component that serves as the owner of routines and delayed calls.
struct Host : Component {};

class RoutineTest : public testsupport::EngineTest {
protected:
    // Built in a member initialiser, which works because the base fixture is constructed first.
    Host* host = Node::Create("host")->AddComponent<Host>();
    // Holds what the routines write; the similarly named log, without the underscore, is the
    // fixture's record of engine messages.
    std::vector<std::string> log_;
};

// Takes the vector by reference, so it must outlive the routine, while the wait is held by value
// in the coroutine's own frame. Each step records the frame count: two NextFrame waits give
// "step0@1" and "step1@2".
Routine Steps(std::vector<std::string>& out, WaitAwaiter wait, int times) {
    out.push_back("begin");
    for (int i = 0; i < times; ++i) {
        // Awaits a fresh copy each time round, so no pass starts with an awaiter that has already
        // been used.
        co_await WaitAwaiter(wait);
        out.push_back("step" + std::to_string(i) + "@" + std::to_string(Time::FrameCount()));
    }
    out.push_back("end");
}

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    auto h = host->StartRoutine(Steps(log_, NextFrame(), 2));
    EXPECT_EQ(log_, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    Frames(1);
    // "end" follows the last step without another wait, so it is logged in the same frame.
    EXPECT_EQ(log_, (std::vector<std::string>{"begin", "step0@1", "step1@2", "end"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    host->StartRoutine(Steps(log_, EndOfFrame(), 2));
    Frames(1);
    // The second wait begins during the end of frame 1 and must not be met by that same moment; it
    // resumes in frame 2.
    EXPECT_EQ(log_, (std::vector<std::string>{"begin", "step0@1"}));
    Frames(1);
    EXPECT_EQ(log_.back(), "end");
}

TEST_F(RoutineTest, PhysicsStepWaitsForAFixedStep) {
    host->StartRoutine(Steps(log_, NextPhysicsStep(), 1));
    Rt().Tick(0.01f);
    EXPECT_EQ(log_.size(), 1u) << "no fixed step in a 10 ms frame";
    // The two ticks add up to 0.02 s, which gives the fixed step. The log then holds "begin",
    // "step0" and "end".
    Rt().Tick(0.01f);
    EXPECT_EQ(log_.size(), 3u);
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
    std::vector<std::string> game, real;
    host->StartRoutine(Steps(game, WaitSeconds(0.5f), 1));
    host->StartRoutine(Steps(real, WaitRealSeconds(0.5f), 1));
    Time::SetTimeScale(0.0f);
    // Advances unscaled time, so with a time scale of zero the real wait finishes while the game
    // wait still has just its "begin" entry.
    Rt().RunForReal(1.0f);
    EXPECT_EQ(game.size(), 1u);
    EXPECT_EQ(real.back(), "end");
    Time::SetTimeScale(1.0f);
    Rt().RunFor(0.6f);
    EXPECT_EQ(game.back(), "end");
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
    bool flag = true;
    host->StartRoutine(Steps(log_, WaitUntil([&] { return flag; }), 1));
    EXPECT_EQ(log_.size(), 1u) << "a true condition still waits for the next frame";
    Frames(1);
    EXPECT_EQ(log_.back(), "end");
}

Routine Inner(std::vector<std::string>& out) {
    out.push_back("inner-begin");
    co_await NextFrame();
    out.push_back("inner-end");
}

Routine Outer(std::vector<std::string>& out) {
    out.push_back("outer-begin");
    // The inner routine runs to its own first wait as part of this await. When it ends, the outer
    // one goes on in the same frame, so "inner-end" and "outer-after" appear together.
    co_await Inner(out);
    out.push_back("outer-after");
    co_await NextFrame();
    out.push_back("outer-end");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    host->StartRoutine(Outer(log_));
    EXPECT_EQ(log_, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    Frames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-after"}));
    Frames(1);
    EXPECT_EQ(log_.back(), "outer-end");
}

TEST_F(RoutineTest, DeactivationStopsRoutinesDisablingDoesNot) {
    auto a = host->StartRoutine(Steps(log_, NextFrame(), 100));
    host->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(a.IsRunning()) << "disabling the component alone keeps its routines";
    host->GetNode()->SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    // Deactivation takes effect inside SetActive, with no frame needed, and the owner's count
    // drops along with the handle's state.
    EXPECT_EQ(host->RunningRoutineCount(), 0u);
    host->GetNode()->SetActive(true);
    Frames(2);
    EXPECT_FALSE(a.IsRunning()) << "reactivation does not resume a stopped routine";
}

TEST_F(RoutineTest, StartingOnAnInactiveNodeLogsAndReturnsNothing) {
    host->GetNode()->SetActive(false);
    auto h = host->StartRoutine(Steps(log_, NextFrame(), 1));
    EXPECT_FALSE(h);
    // Creating the routine object runs none of its body; even "begin" is missing, because
    // StartRoutine refused it.
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine not started: node 'host' is inactive"));
}

Routine StopSelf(Host* host, RoutineHandle* self, std::vector<std::string>& out) {
    co_await NextFrame();
    out.push_back("before");
    host->GetNode()->SetActive(false);  // stops this very routine while it runs
    // Still reached, because stopping a routine cannot cut into a step in progress; it takes
    // effect at the following wait.
    out.push_back("after");
    co_await NextFrame();
    out.push_back("never");
    (void)self;
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    RoutineHandle h;
    h = host->StartRoutine(StopSelf(host, &h, log_));
    Frames(3);
    EXPECT_EQ(log_, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    auto h = host->StartRoutine(Steps(log_, NextFrame(), 100));
    // Destruction is deferred, so the routine's end is checked after a frame.
    Destroy(host->GetNode());
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
}

// Destroys its own node at once, then goes on using its frame and its owner until its next wait.
Routine DestroysItsOwnNode(Host* host, bool& stillThere, int& stepsAfter) {
    co_await NextFrame();
    Ref<Node> node(host->GetNode());
    DestroyImmediate(node.Get());
    // The Ref turns false once the node is gone, so this records whether the node and its link to
    // the owner both survive the call.
    stillThere = node && host->GetNode() == node.Get();
    ++stepsAfter;
    co_await NextFrame();
    ++stepsAfter;
}

TEST_F(RoutineTest, ImmediateDestructionFromTheOwnersRoutineWaitsForItsStep) {
    bool stillThere = false;
    int stepsAfter = 0;
    Ref<Node> node(host->GetNode());
    host->StartRoutine(DestroysItsOwnNode(host, stillThere, stepsAfter));
    Frames(1);
    EXPECT_TRUE(stillThere) << "the routine's step runs to its wait on a live owner";
    EXPECT_FALSE(node) << "the node goes as the step ends";
    Frames(2);
    EXPECT_EQ(stepsAfter, 1) << "and the routine ends with it";
}

// Waits first, so that the exception arises while the runtime is resuming the routine in a frame
// and not inside StartRoutine.
Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError) {
    auto h = host->StartRoutine(Throws());
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine stopped by an exception: boom"));
}

Routine AwaitOther(RoutineHandle other, std::vector<std::string>& out) {
    co_await other;
    out.push_back("other done");
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    std::vector<std::string> inner;
    auto a = host->StartRoutine(Steps(inner, NextFrame(), 3));
    host->StartRoutine(AwaitOther(a, log_));
    Frames(3);
    // The awaited routine finishes in frame 3, but the waiting one may resume in that frame or a
    // later one. The check accepts both and rules out resuming early; two more frames then settle
    // it.
    EXPECT_TRUE(log_.empty() || inner.back() == "end");
    Frames(2);
    EXPECT_EQ(log_, (std::vector<std::string>{"other done"}));
}

TEST_F(RoutineTest, DelayedCallsRunOnGameTimeAndSurviveDeactivation) {
    int once = 0, repeated = 0;
    host->Invoke(
        "once", [&] { ++once; }, 0.5f);
    // The first call is due after 0.1 s and the rest follow every 0.25 s.
    host->InvokeRepeating(
        "rep", [&] { ++repeated; }, 0.1f, 0.25f);
    EXPECT_TRUE(host->IsInvoking("once"));
    host->GetNode()->SetActive(false);
    Rt().RunFor(0.4f);
    EXPECT_EQ(once, 0);
    Time::SetTimeScale(0.0f);
    // Frozen frames must not use up any delay. Game time stands at 0.4 s before them and reaches
    // 0.6 s after the next run, past the 0.5 s of the single call.
    Rt().RunFrames(100);
    Time::SetTimeScale(1.0f);
    Rt().RunFor(0.2f);
    EXPECT_EQ(once, 1) << "delayed calls keep their schedule on an inactive node";
    EXPECT_FALSE(host->IsInvoking("once"));
    EXPECT_EQ(repeated, 3);  // at 0.1, 0.35, 0.6
    host->CancelInvoke("rep");
    Rt().RunFor(1.0f);
    EXPECT_EQ(repeated, 3);
}

TEST_F(RoutineTest, DelayedCallsEndWithTheirOwner) {
    int calls = 0;
    host->Invoke(
        "x", [&] { ++calls; }, 0.1f);
    // Destroys the component alone and leaves its node; that is enough to drop its pending call,
    // due at 0.1 s.
    Destroy(host);
    Rt().RunFor(0.5f);
    EXPECT_EQ(calls, 0);
}

}  // namespace
