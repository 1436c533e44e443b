// The bot brain's decisions as functions of the state they read: the behaviour choice, the gun gates and the
// steering toward a path corner.
#include "game/battle/match/TankDuelist.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using Behavior = TankDuelist::DuelistBehavior;
using Type = BotStrenght::BotBehaviorType;

// Hands out scripted draws in order and notes whether the script ran dry or kept values back.
struct ScriptedRandom {
    std::deque<float> values;
    // Draws asked for after the script ran out. A test expects 0 here and an empty `values`, which
    // together pin the exact number of draws.
    int extra = 0;
    // The function holds a pointer to this object, so the object must stay alive and in place
    // while it is used. Functions from repeated calls share one queue.
    TankDuelist::RandomRange Fn() {
        return [this](float a, float b) {
            if (values.empty()) {
                // A dry script answers with the lower bound, so the code under test runs on and
                // the test reports the surplus through `extra` instead of stopping here.
                ++extra;
                return a;
            }
            const float v = values.front();
            values.pop_front();
            // The bounds are part of the check: a scripted value outside the range the code asks
            // for fails the test, though it is still returned.
            EXPECT_GE(v, a);
            EXPECT_LE(v, b);
            return v;
        };
    }
};

// Both health values are fractions, with 1 for full health; `lastTargetTime` counts the seconds
// since the target was last seen.
TankDuelist::BehaviorState State(float my, float target, float lastTargetTime, bool held, Type type = Type::Normal,
                                 float base = 0.0f) {
    TankDuelist::BehaviorState state;
    state.myHealth = my;
    state.lastTargetHealth = target;
    state.lastTargetTime = lastTargetTime;
    state.hasTarget = held;
    state.behaviorType = type;
    state.baseDifficulty = base;
    return state;
}

TEST(BrainTest, TheBehaviourChoiceFollowsTheHealthBalanceAndTheTarget) {
    struct Case {
        std::string name;
        TankDuelist::BehaviorState state;
        std::vector<float> draws;
        Behavior expected;
    };
    // Several rows sit right on a limit. For losing at 0.6 against 0.9, a draw of 0.6 gives
    // `FastRun` but exactly 0.5 gives `RandomyRun`. In the even band 0.8 starts a wander and 0.75
    // does not; the second draw then picks the kind: 0.1 free, 0.4 stay, 0.5 around. An empty list
    // of draws claims that the choice is made without chance.
    const std::vector<Case> cases = {
        {"fresh spawn: even health, no target", State(1, 1, 5, false), {}, Behavior::MoveFree},
        {"hurt and long without a target", State(0.4f, 1, 6, false), {}, Behavior::HealthRun},
        {"hurt, target seen 5 s ago: the balance decides", State(0.4f, 1, 5, false), {}, Behavior::HealthRun},
        {"losing: coin above a half", State(0.6f, 0.9f, 5, false), {0.6f}, Behavior::FastRun},
        {"losing: coin at a half", State(0.6f, 0.9f, 5, false), {0.5f}, Behavior::RandomyRun},
        {"even band, wander: free", State(0.6f, 0.8f, 5, false), {0.8f, 0.1f}, Behavior::MoveFree},
        {"even band, wander: stay", State(0.6f, 0.8f, 5, false), {0.8f, 0.4f}, Behavior::Stay},
        {"even band, wander: around", State(0.6f, 0.8f, 5, false), {0.8f, 0.5f}, Behavior::MoveAround},
        {"even band, no wander at 0.75", State(0.6f, 0.8f, 5, false), {0.75f}, Behavior::MoveFree},
        {"even band, small gap skips the draw", State(1, 0.9f, 1, true, Type::Fearful), {}, Behavior::SnipeShooting},
        {"ahead, own draw loses", State(0.9f, 0.72f, 5, false), {0.9f, 0.25f, 0.1f}, Behavior::MoveFree},
        {"ahead, own draw wins", State(0.9f, 0.72f, 5, false), {0.9f, 0.19f, 0.2f, 0.9f}, Behavior::MoveAround},
        {"target seen 4 s ago", State(1, 1, 4, true), {}, Behavior::MoveFree},
        {"target held", State(1, 1, 0, true), {}, Behavior::SnipeShooting},
        {"clearly ahead", State(1, 0.8f, 0, true), {}, Behavior::AggresiveAttack},
        {"clearly ahead, easy base", State(1, 0.8f, 0, true, Type::Normal, -0.2f), {}, Behavior::MoveFree},
        {"fearful gets no attack bonus", State(1, 0.7f, 0, true, Type::Fearful), {}, Behavior::SnipeShooting},
        {"agressive with a target", State(0.3f, 1, 0, true, Type::Agressive), {0.1f}, Behavior::AggresiveAttack},
        {"agressive without a target", State(0.3f, 1, 5, false, Type::Agressive), {}, Behavior::MoveFree},
        {"agressive, hurt and alone", State(0.3f, 1, 6, false, Type::Agressive), {}, Behavior::HealthRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom random{{c.draws.begin(), c.draws.end()}};
        // Value and choice draw from the same queue in this order, so a row lists the draws for
        // the value first. An agressive bot with a target spends its 0.1 here, while the coin of a
        // losing normal bot is left for `ChooseBehavior`.
        const float value = TankDuelist::BehaviorValue(c.state, random.Fn());
        EXPECT_EQ(TankDuelist::ChooseBehavior(value, c.state, random.Fn()), c.expected);
        EXPECT_TRUE(random.values.empty()) << "draws left unused";
        EXPECT_EQ(random.extra, 0) << "more draws than scripted";
    }
}

TEST(BrainTest, TheBehaviourValueTable) {
    ScriptedRandom random{{0.2f}};
    // The value starts from own health minus the target's: 1 - 1 = 0. At 5 seconds without a
    // sighting nothing is added.
    EXPECT_FLOAT_EQ(TankDuelist::BehaviorValue(State(1, 1, 5, false), random.Fn()), 0.0f);
    // The gap is 0.7 - 0.5 = 0.2, and a target seen less than 5 seconds ago adds 0.4. The next
    // line shows the bonus gone at exactly 5.
    EXPECT_FLOAT_EQ(TankDuelist::BehaviorValue(State(0.7f, 0.5f, 4.9f, true), random.Fn()), 0.6f);
    EXPECT_FLOAT_EQ(TankDuelist::BehaviorValue(State(0.7f, 0.5f, 5, true), random.Fn()), 0.2f);
    // The plain gap would be 0.49 - 1 = -0.51. Below half health and past 5 seconds the value is
    // -0.6 instead.
    EXPECT_FLOAT_EQ(TankDuelist::BehaviorValue(State(0.49f, 1, 5.1f, true), random.Fn()), -0.6f);
    // This row uses up the single scripted 0.2; the normal rows above must leave it alone, or
    // `extra` would count a draw here.
    EXPECT_FLOAT_EQ(TankDuelist::BehaviorValue(State(1, 1, 0, true, Type::Agressive), random.Fn()), 0.6f);
    EXPECT_EQ(random.extra, 0);
}

TEST(BrainTest, TheMainGunHoldsBackOnlyBelowANegativeBaseDifficulty) {
    struct Case {
        float base;
        std::vector<float> draws;
        bool restrained;
    };
    // From -0.05 upwards the answer is no without a draw. At -0.1 the draw decides, and the limit
    // itself counts as holding back: 0.05 restrains the gun, 0.04 lets it fire.
    const std::vector<Case> cases = {
        {0.0f, {}, false},       {-0.05f, {}, false},   {-0.1f, {0.05f}, true},
        {-0.1f, {0.04f}, false}, {-0.5f, {0.3f}, true}, {0.3f, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        ScriptedRandom random{{c.draws.begin(), c.draws.end()}};
        EXPECT_EQ(TankDuelist::MainGunRestrained(c.base, random.Fn()), c.restrained);
        EXPECT_TRUE(random.values.empty());
        EXPECT_EQ(random.extra, 0);
    }
}

TEST(BrainTest, TheMachineGunFiresInRangeWhenAimedOrClose) {
    struct Case {
        float distance;
        float base;
        float aimDot;
        bool allowed;
    };
    // Range and base difficulty come first: 250 is still in range, 260 is not, and a base of -0.04
    // forbids firing even with perfect aim while -0.03 allows it. After that either aim or
    // closeness is enough. The aim must be above 0.98, so 0.98 fails and 0.981 passes at 15. Below
    // 15 the aim does not matter, so 14.9 passes even facing the other way.
    const std::vector<Case> cases = {
        {260.0f, 0.0f, 1.0f, false},  {250.0f, 0.0f, 0.99f, true}, {100.0f, -0.04f, 1.0f, false},
        {10.0f, -0.03f, -1.0f, true}, {20.0f, 0.0f, 0.97f, false}, {14.9f, 0.0f, -1.0f, true},
        {15.0f, 0.0f, 0.98f, false},  {15.0f, 0.0f, 0.981f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m, base " << c.base << ", dot " << c.aimDot);
        EXPECT_EQ(TankDuelist::MachinegunAllowed(c.distance, 250.0f, c.base, c.aimDot), c.allowed);
    }
}

TEST(BrainTest, SteeringHeadsForTheCornerAndGrowsWithTheDifficulty) {
    const engine::Vector3 at{0.0f}, forward{0, 0, 1}, right{1, 0, 0};
    struct Case {
        engine::Vector3 corner;
        float koef;
        float difficulty;
        engine::Vector2 expected;
    };
    const float s10 = std::sin(10.0f * engine::Mathf::Deg2Rad), c10 = std::cos(10.0f * engine::Mathf::Deg2Rad);
    // Forward input is `koef` times the cosine of the angle to the corner, so a corner straight
    // behind gives -1, which is reverse. The turn input is the sine times a gain, cut to the range
    // -1 to 1. At 10 degrees difficulty 0 gives 2 x 0.174 = 0.347 and difficulty 1 gives 5 x 0.174
    // = 0.868. In the sixth row the sine is about 0.453, so 5 times that is cut to 1. A corner at
    // the bot's own position has no direction and must give zero.
    const std::vector<Case> cases = {
        {{0, 0, 30}, 0.7f, 0.0f, {0.0f, 0.7f}},
        {{30, 0, 0}, 1.0f, 0.0f, {1.0f, 0.0f}},
        {{0, 0, -5}, 1.0f, 0.0f, {0.0f, -1.0f}},
        {{-s10, 0, c10}, 1.0f, 0.0f, {-2.0f * s10, c10}},
        {{s10, 0, c10}, 0.5f, 1.0f, {5.0f * s10, 0.5f * c10}},
        {{0.5f, 0, c10}, 0.5f, 1.0f, {1.0f, 0.5f * c10 / std::hypot(0.5f, c10)}},
        {{0, 0, 0}, 1.0f, 0.0f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.corner.x << "," << c.corner.z << " D " << c.difficulty);
        const engine::Vector2 input = TankDuelist::SteerToward(at, forward, right, c.corner, c.koef, c.difficulty);
        EXPECT_NEAR(input.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(input.y, c.expected.y, 1e-5f);
    }
}

}  // namespace

TEST(BrainTest, AFleeingBotTakesTheHealthPickUpNearItAndAwayFromASeenTarget) {
    using engine::Vector3;
    const Vector3 own(0, 0, 0), target(0, 0, 30);
    struct Case {
        std::vector<Vector3> items;
        bool seen;
        bool found;
        Vector3 best;
    };
    // An item's score is its distance from the bot minus its distance from the seen target, and
    // the lowest score wins. In the last row both items score 10 - 31.6 = -21.6, so only a strict
    // comparison keeps the first.
    const Case cases[] = {
        {{}, true, false, {}},
        // Unseen target: the nearest item.
        {{{0, 0, 20}, {0, 0, -25}}, false, true, {0, 0, 20}},
        // Seen target: 20 - 10 = 10 against 25 - 55 = -30, so the one behind the bot.
        {{{0, 0, 20}, {0, 0, -25}}, true, true, {0, 0, -25}},
        // Equal scores: the earliest in the list.
        {{{10, 0, 0}, {-10, 0, 0}}, true, true, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starts far from the listed points, so a result left unwritten cannot pass for a right
        // one.
        Vector3 best(99.0f);
        EXPECT_EQ(TankDuelist::BestHealthItem(own, c.seen, target, c.items, best), c.found) << c.items.size();
        if (c.found) {
            EXPECT_EQ(best, c.best) << c.items.size() << " seen " << c.seen;
        }
    }
}

TEST(BrainTest, TheAimScatterGrowsWithTheReactionValueAndEasesIn) {
    struct Case {
        float value;
        float draw;
        float scatter;
    };
    // A reaction value of 0 (difficulty 0) never scatters; the widest draw scales with the value.
    const Case cases[] = {{0.0f, 0.45f, 0.0f}, {0.5f, 0.45f, 0.225f}, {1.0f, -0.45f, -0.45f}, {1.0f, 0.1f, 0.1f}};
    for (const Case& c : cases) {
        ScriptedRandom random{{c.draw}};
        // The script checks the bounds too: 0.45 has to be a legal draw even at value 0.5, so the
        // value scales the drawn number, 0.5 x 0.45 = 0.225, rather than narrowing the range.
        EXPECT_FLOAT_EQ(TankDuelist::NewScatter(c.value, random.Fn()), c.scatter) << c.value << " " << c.draw;
        EXPECT_EQ(random.extra, 0);
    }
    const engine::Vector2 from(0.2f, 0.0f), to(-0.2f, 0.0f);
    EXPECT_FLOAT_EQ(TankDuelist::ScatterToward(from, to, 0.0f).x, 0.2f);
    // A quarter of the way from 0.2 to -0.2 is 0.2 - 0.25 x 0.4 = 0.1. Without the cap, a factor
    // of 1.5 would overshoot to -0.4.
    EXPECT_FLOAT_EQ(TankDuelist::ScatterToward(from, to, 0.25f).x, 0.1f);
    EXPECT_FLOAT_EQ(TankDuelist::ScatterToward(from, to, 1.5f).x, -0.2f) << "the factor stops at 1";
}
