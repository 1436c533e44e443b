/*
 * Checks the dispatcher that calls registered actions at several rhythms: the end of a frame, the
 * physics step, and intervals of game or real time. The first action of a kind starts that kind's
 * routine, which makes a pass at once and then repeats until its last listener is gone. Actions
 * therefore already run inside some of the AddListener calls, and tests clear or count those
 * calls. Frames, RunFor and RunForReal move the engine on, and recorded names or counters show
 * whom each pass reached.
 */
#include "game/core/common/GlobalUpdater.h"

#include "EngineFixture.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kind = GlobalUpdater::UpdaterType;
using Action = GlobalUpdater::UpdateAction;

class GlobalUpdaterTest : public testsupport::EngineTest {
protected:
    // A listener that records its name at every call.
    Action Named(const std::string& name) {
        // The name is captured by value because the action outlives the parameter; the fixture is
        // captured by pointer and has to outlive the action.
        return Action([this, name] { calls.push_back(name); });
    }
    std::vector<std::string> calls;
};

// A listener object whose actions are made from its member function.
struct Counter {
    int count = 0;
    void Tick() { ++count; }
};

TEST_F(GlobalUpdaterTest, FirstListenerRunsInsideTheAddLaterOnesAtTheNextPass) {
    GlobalUpdater::AddListener(Kind::EndOfFrame, Named("a"));
    // Adding "a" starts the routine and its first pass. "b" finds the routine running, so it waits
    // for the next frame, where both run in the order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    GlobalUpdater::AddListener(Kind::EndOfFrame, Named("b"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));

    // The first add creates this node, and it must survive scene loads or the listeners would fall
    // silent after one.
    engine::Node* host = engine::FindNode("GlobalUpdater");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->IsKeptAcrossLoads());
    EXPECT_NE(host->GetComponent<GlobalUpdater>(), nullptr);
}

TEST_F(GlobalUpdaterTest, RemovalDuringAPassSkipsNoOtherListener) {
    struct Case {
        std::string remover, removed;
        std::vector<std::string> pass;  // the calls of the pass in which the removal happens
    };
    const Case cases[] = {
        {"a", "a", {"a", "b", "c"}},  // removes itself: the one behind still runs
        {"a", "b", {"a", "c"}},       // removes a later one before its turn
        {"b", "a", {"a", "b", "c"}},  // removes one that already ran
        {"c", "a", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        Action a = Named("a"), b = Named("b"), cc = Named("c");
        std::map<std::string, Action> byName{{"a", a}, {"b", b}, {"c", cc}};
        bool armed = false;
        // The actions look up byName only when they remove something, so they find the wrapped
        // actions assigned below and not the plain ones it starts with. The name is copied because
        // the parameter of wrap is gone by then.
        auto wrap = [&](const std::string& name) {
            return Action([&, name] {
                calls.push_back(name);
                if (armed && name == c.remover) {
                    // Disarmed before the removal, so that each case removes once and the next
                    // pass shows its lasting effect.
                    armed = false;
                    GlobalUpdater::RemoveListener(Kind::Seconds100msRealtime, byName[c.removed]);
                }
            });
        };
        byName = {{"a", wrap("a")}, {"b", wrap("b")}, {"c", wrap("c")}};
        for (const char* n : {"a", "b", "c"})
            GlobalUpdater::AddListener(Kind::Seconds100msRealtime, byName[n]);
        Rt().RunForReal(0.2f);  // let every listener take part in a pass
        calls.clear();
        armed = true;
        // Steps single frames until something is recorded, which catches exactly one pass. A
        // longer run could mix the calls of several passes.
        while (calls.empty())
            Frames(1);
        EXPECT_EQ(calls, c.pass) << c.remover << " removes " << c.removed;
        calls.clear();
        while (calls.empty())
            Frames(1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), c.removed), 0) << "gone from later passes";
        // One of the three is already gone, so this also asks for the removal of a listener that
        // is no longer registered.
        for (const char* n : {"a", "b", "c"})
            GlobalUpdater::RemoveListener(Kind::Seconds100msRealtime, byName[n]);
        // Gives the emptied routine time to end, so that the next case starts from a new one.
        Rt().RunForReal(0.3f);
    }
}

TEST_F(GlobalUpdaterTest, ThrowingListenersAreDroppedAndTheNextOneStillRuns) {
    struct Case {
        std::function<void()> thrower;
        size_t errorLines;
    };
    // Either exception drops the listener. ActionDisableExeption is the quiet way out and logs
    // nothing, while another exception leaves one error line.
    const Case cases[] = {
        {[] { throw GlobalUpdater::ActionDisableExeption(); }, 0},
        {[] { throw std::runtime_error("listener broke"); }, 1},
    };
    for (const Case& c : cases) {
        log.Clear();
        calls.clear();
        int thrown = 0;
        Action thrower([&] {
            ++thrown;
            c.thrower();
        });
        Action next = Named("next");
        GlobalUpdater::AddListener(Kind::EndOfFrame, thrower);
        GlobalUpdater::AddListener(Kind::EndOfFrame, next);
        // The thrower already ran, and was dropped, when it was added. The three frames then give
        // three passes, each reaching the listener behind it.
        Frames(3);
        EXPECT_EQ(thrown, 1);
        EXPECT_EQ(calls.size(), 3u) << "the listener behind the thrower runs in every pass";
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "listener broke"), c.errorLines);
        EXPECT_EQ(log.Lines().size(), c.errorLines);
        GlobalUpdater::RemoveListener(Kind::EndOfFrame, next);
        Frames(1);
    }
}

TEST_F(GlobalUpdaterTest, RoutineEndsWithTheLastListenerAndRestartsAtTheNextAdd) {
    Action a = Named("a");
    GlobalUpdater::AddListener(Kind::Seconds100ms, a);
    GlobalUpdater::RemoveListener(Kind::Seconds100ms, a);
    // Half a second would hold about five passes, so the single call is the one made inside the
    // add.
    Rt().RunFor(0.5f);
    EXPECT_EQ(calls.size(), 1u);
    GlobalUpdater::AddListener(Kind::Seconds100ms, Named("b"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"})) << "a new routine calls at once";
}

TEST_F(GlobalUpdaterTest, AListenerAddedTwiceRunsTwiceAndOneRemovalTakesOneAway) {
    Counter counter;
    GlobalUpdater::AddListener(Kind::EndOfFrame, Action(&counter, &Counter::Tick));
    GlobalUpdater::AddListener(Kind::EndOfFrame, Action(&counter, &Counter::Tick));
    // Discards the call that the first add made.
    counter.count = 0;
    Frames(1);
    EXPECT_EQ(counter.count, 2);
    // An action made anew from the same object and function is equal to the registered one.
    GlobalUpdater::RemoveListener(Action(&counter, &Counter::Tick));
    // The removal without a kind took away one of the two registrations, so this frame adds one
    // call: 2 + 1 = 3. The removal by kind then takes the last one.
    Frames(1);
    EXPECT_EQ(counter.count, 3);
    GlobalUpdater::RemoveListener(Kind::EndOfFrame, Action(&counter, &Counter::Tick));
    Frames(1);
    EXPECT_EQ(counter.count, 3);
}

TEST_F(GlobalUpdaterTest, KindsFollowTheirClocks) {
    std::map<Kind, int> count;
    for (Kind k : {Kind::AfterPhysicsStep, Kind::Seconds100ms, Kind::Seconds100msRealtime, Kind::Seconds1000msRealtime})
        GlobalUpdater::AddListener(k, Action([&count, k] { ++count[k]; }));
    // Drops the calls made inside the adds. A kind that is not called afterwards reads as 0,
    // because operator[] creates the missing entry with that value.
    count.clear();

    engine::Time::SetTimeScale(0.0f);
    // Steps of 0.01 s real time for 2.05 s: the one-second kind comes due at 1 s and 2 s, with
    // 0.05 s to spare. The 100 ms kind has an ideal count of 20, and the bounds allow for rounding
    // to whole frames.
    Rt().RunForReal(2.05f, 0.01f);
    EXPECT_EQ(count[Kind::Seconds100ms], 0) << "game time stands still";
    EXPECT_EQ(count[Kind::AfterPhysicsStep], 0) << "no physics step at time scale 0";
    EXPECT_GE(count[Kind::Seconds100msRealtime], 18);
    EXPECT_LE(count[Kind::Seconds100msRealtime], 21);
    EXPECT_EQ(count[Kind::Seconds1000msRealtime], 2);

    count.clear();
    engine::Time::SetTimeScale(1.0f);
    Rt().RunFor(1.0f, 0.01f);
    EXPECT_GE(count[Kind::Seconds100ms], 9);
    EXPECT_LE(count[Kind::Seconds100ms], 11);
    EXPECT_GE(count[Kind::AfterPhysicsStep], 45);  // 50 steps of 0.02 s
    EXPECT_LE(count[Kind::AfterPhysicsStep], 51);
}

TEST_F(GlobalUpdaterTest, RemovingBeforeTheDispatcherExistsMakesNone) {
    Counter counter;
    // Removal, with or without a kind, must cope with a missing dispatcher and must not create its
    // node as a side effect.
    GlobalUpdater::RemoveListener(Kind::EndOfFrame, Action(&counter, &Counter::Tick));
    GlobalUpdater::RemoveListener(Action(&counter, &Counter::Tick));
    EXPECT_EQ(engine::FindNode("GlobalUpdater"), nullptr);
}

TEST_F(GlobalUpdaterTest, AListenerMayAddToItsOwnKindDuringAPass) {
    bool added = false;
    GlobalUpdater::AddListener(Kind::EndOfFrame, Action([&] {
                                   calls.push_back("outer");
                                   if (!added) {
                                       // Set before the nested add, so that the inner listener is
                                       // registered once and not again at each pass.
                                       added = true;
                                       GlobalUpdater::AddListener(Kind::EndOfFrame, Named("inner"));
                                   }
                               }));
    Frames(1);
    // The inner listener still runs in the pass that added it, the one inside the outer
    // AddListener; the frame afterwards gives the second pair. Event behaves differently: there an
    // added listener waits for the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "outer", "inner"}));
}

}  // namespace
