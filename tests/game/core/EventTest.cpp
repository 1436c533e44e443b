/*
 * Pins down how Event keeps and raises its listeners: the order of calls, removal by equality,
 * changes made from inside a raise, and copying. Each test registers lambdas or member functions,
 * calls Invoke and compares what the listeners recorded.
 */
#include "game/core/common/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the received values in order, so a test sees which raises reached the object and how
// often.
struct Listener {
    std::vector<float> got;
    void OnValue(float v) { got.push_back(v); }
};

TEST(EventTest, RaisesListenersInTheOrderTheyWereAdded) {
    Event<int32_t, float> changed;
    std::vector<std::string> calls;
    changed.AddListener(
        [&](int32_t p, float v) { calls.push_back("a" + std::to_string(p) + "=" + std::to_string(v)); });
    changed.AddListener([&](int32_t p, float) { calls.push_back("b" + std::to_string(p)); });
    changed.Invoke(2, 1.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2=1.500000", "b2"}));
}

TEST(EventTest, MemberListenersAreRemovedByAnEqualListener) {
    Event<float> health;
    Listener a, b;
    health.AddListener({&a, &Listener::OnValue});
    health.AddListener({&b, &Listener::OnValue});
    health.Invoke(1.0f);
    // This listener is built anew and still matches the registered one. The object is part of the
    // comparison: b uses the same member function and stays registered.
    health.RemoveListener({&a, &Listener::OnValue});
    health.Invoke(2.0f);
    EXPECT_EQ(a.got, (std::vector<float>{1.0f}));
    EXPECT_EQ(b.got, (std::vector<float>{1.0f, 2.0f}));
}

TEST(EventTest, ChangesDuringARaise) {
    Event<bool> check;
    std::vector<std::string> calls;
    // Both are held in variables so that the lambda below can remove or add the very listener that
    // the test also registers directly.
    Event<bool>::Listener second([&](bool) { calls.push_back("second"); });
    Event<bool>::Listener added([&](bool) { calls.push_back("added"); });
    check.AddListener([&](bool) {
        calls.push_back("first");
        check.RemoveListener(second);
        check.AddListener(added);
    });
    check.AddListener(second);
    check.Invoke(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "removed before its turn; added waits for the next raise";
    calls.clear();
    // Also drops the first lambda, which would otherwise add the same listener once more during
    // the next raise.
    check.RemoveAllListeners();
    check.AddListener(added);
    check.Invoke(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

// A copied event (a component copied with Instantiate) must neither call nor silence the original's listeners.
TEST(EventTest, ACopyStartsWithoutListenersAndLeavesTheOriginalAlone) {
    Event<float> original;
    Listener kept, copyOnly;
    original.AddListener({&kept, &Listener::OnValue});
    Event<float> copy(original);
    Event<float> assigned;
    // Registered before the assignment, to show that assigning discards the target's own listeners
    // and does not merely skip the source's.
    assigned.AddListener({&copyOnly, &Listener::OnValue});
    assigned = original;
    copy.Invoke(1.0f);
    assigned.Invoke(2.0f);
    EXPECT_TRUE(kept.got.empty()) << "copies start without the original's listeners";
    EXPECT_TRUE(copyOnly.got.empty()) << "an assigned event starts afresh too";
    copy.AddListener({&copyOnly, &Listener::OnValue});
    // Neither clearing the copy nor removing an original listener from the assigned event may
    // reach the original, which still delivers 3.0.
    copy.RemoveAllListeners();
    assigned.RemoveListener({&kept, &Listener::OnValue});
    original.Invoke(3.0f);
    EXPECT_EQ(kept.got, (std::vector<float>{3.0f}));
    EXPECT_TRUE(copyOnly.got.empty());
}

}  // namespace
