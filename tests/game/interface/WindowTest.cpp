/*
 * Checks how windows fade in and out, how a controller closes and finds them, and how the static
 * window keeps its single instance. Fades advance with physics steps and not with seconds, so the
 * fixture runs short frames until a wanted number of steps has passed and the alpha can be
 * compared step by step. The controller tests need no steps, since a window's Active flag changes
 * with the Show or Hide call itself.
 */
#include "InterfaceTest.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/interface/StaticWindow.h"
#include "game/interface/Window.h"
#include "game/interface/WindowController.h"

#include <string>
#include <vector>

namespace interfacetest {
namespace {

class WindowTest : public InterfaceTest {
protected:
    // Frames of a few milliseconds until `n` more physics steps have run, so each step can be looked at.
    void PhysicsSteps(int n) {
        // Steps are counted, not frames, because a 5 ms frame may run no step at all. With a time
        // scale of zero the count stands still and this loop would not end, so the scale must be
        // restored before calling.
        const int64_t target = Rt().TimeData().fixedStepCount + n;
        while (Rt().TimeData().fixedStepCount < target)
            Rt().Tick(0.005f);
    }
    template <class T = Window>
    T* MakeWindow(const std::string& name, int32_t priority = 0) {
        auto* window = engine::Node::Create(name)->AddComponent<T>();
        window->Priority = priority;
        return window;
    }
    // The group is dereferenced unchecked, so call this only once Init or Show has given the
    // window one.
    static float Alpha(Window* w) { return w->GetNode()->GetComponent<engine::ui::CanvasGroup>()->Alpha(); }
};

TEST_F(WindowTest, FadeInAddsPerPhysicsStepAndTellsWhenFull) {
    Window* window = MakeWindow("W");
    window->Init(nullptr);
    ASSERT_FALSE(window->GetNode()->ActiveSelf());
    int started = 0, showed = 0;
    window->OnShow = [&] { ++started; };
    window->OnShowed = [&] { ++showed; };

    window->Show();
    EXPECT_NEAR(Alpha(window), 0.04f, 1e-6f) << "the first addition comes with the call";
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(window->Active());
    // Each addition is 0.04. One came with Show and 24 follow here, and 25 * 0.04 = 1.
    PhysicsSteps(24);
    EXPECT_EQ(Alpha(window), 1.0f) << "the 25th addition reaches full alpha";
    EXPECT_EQ(showed, 0);
    // OnShowed comes one step after full alpha, not together with it.
    PhysicsSteps(1);
    EXPECT_EQ(showed, 1);
    PhysicsSteps(5);
    EXPECT_EQ(showed, 1);
}

TEST_F(WindowTest, FadeOutTakesPerPhysicsStepThenSwitchesOff) {
    Window* window = MakeWindow("W");
    window->Init(nullptr);
    // Starts from full alpha without running any step, so the numbers below count the fade-out
    // alone.
    window->ShowInstant();
    int hiding = 0;
    window->OnHide = [&] { ++hiding; };

    window->Hide();
    EXPECT_EQ(hiding, 1);
    // The flag falls at once, although the node stays switched on until the fade has ended.
    EXPECT_FALSE(window->Active());
    EXPECT_NEAR(Alpha(window), 0.94f, 1e-6f);
    // Each step takes 0.06, the first with the call to Hide. After 16 more steps 17 * 0.06 = 1.02
    // has been taken, so the alpha stops at 0. The node goes off one step later.
    PhysicsSteps(16);
    EXPECT_EQ(Alpha(window), 0.0f);
    EXPECT_TRUE(window->GetNode()->ActiveSelf());
    PhysicsSteps(1);
    EXPECT_FALSE(window->GetNode()->ActiveSelf());
}

TEST_F(WindowTest, HideStopsAFadeInAndWaitsWhileGameTimeStandsStill) {
    Window* window = MakeWindow("W");
    window->Init(nullptr);
    int showed = 0;
    window->OnShowed = [&] { ++showed; };
    window->Show();
    // One addition with Show and nine here make 10 * 0.04 = 0.4.
    PhysicsSteps(9);
    window->Hide();
    EXPECT_NEAR(Alpha(window), 0.4f - 0.06f, 1e-5f) << "the fade-out starts from where the fade-in stood";

    engine::Time::SetTimeScale(0.0f);
    Rt().RunForReal(1.0f);
    EXPECT_NEAR(Alpha(window), 0.34f, 1e-5f) << "no physics step, no fading";
    engine::Time::SetTimeScale(1.0f);
    // From 0.34 the alpha needs six more steps of 0.06 to reach 0 and one more to switch the node
    // off, so ten are enough.
    PhysicsSteps(10);
    EXPECT_FALSE(window->GetNode()->ActiveSelf());
    // The fade-in was cut off after 10 of its 25 additions, so it must not report its end later.
    EXPECT_EQ(showed, 0);

    // Hidden already: the flag and the event change, nothing runs.
    int hiding = 0;
    window->OnHide = [&] { ++hiding; };
    window->Hide();
    EXPECT_EQ(hiding, 1);
    EXPECT_EQ(window->RunningRoutineCount(), 0u);
}

TEST_F(WindowTest, ShownWithoutInitFindsItsOwnGroup) {
    Window* window = MakeWindow("W");
    window->Show();
    ASSERT_NE(window->GetNode()->GetComponent<engine::ui::CanvasGroup>(), nullptr);
    // More than the 24 steps that a full fade-in needs after the call.
    PhysicsSteps(30);
    EXPECT_EQ(Alpha(window), 1.0f);
}

TEST_F(WindowTest, ControllerClosesByOrderAndPriority) {
    struct Case {
        const char* name;
        std::vector<int32_t> priorities;  // of the active windows, in array order
        std::function<bool(WindowController&)> close;
        bool result;
        // Matches `priorities` index by index.
        std::vector<bool> stillActive;
    };
    // In the first row the lowest priority is 2 and two windows share it, so both close, while 5
    // and 150 stay. In the second the only window is above the limit, so nothing closes and the
    // result is false.
    const std::vector<Case> cases = {
        {"lowest priority below 101",
         {5, 2, 2, 150},
         [](auto& c) { return c.CloseLastPriority(); },
         true,
         {true, false, false, true}},
        {"never the ones from 101 on", {150}, [](auto& c) { return c.CloseLastPriority(); }, false, {true}},
        {"priority at least 3",
         {1, 3, 7},
         [](auto& c) {
             // Closes 3 and 7 and leaves 1. The call's own result is not used, so the lambda
             // returns true to fit the table.
             c.ClosePriority(3);
             return true;
         },
         true,
         {true, false, false}},
        {"the last active one", {1, 3, 7}, [](auto& c) { return c.CloseLast(); }, true, {true, true, false}},
        {"all",
         {1, 3, 7},
         [](auto& c) {
             c.CloseAll();
             return true;
         },
         true,
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* controller = engine::Node::Create("Windows")->AddComponent<WindowController>();
        for (size_t i = 0; i < c.priorities.size(); ++i)
            controller->windows.emplace_back(MakeWindow("W" + std::to_string(i), c.priorities[i]));
        // Init comes after the list is filled and must leave every listed window inactive.
        controller->Init();
        EXPECT_FALSE(controller->HasActive());
        for (auto& w : controller->windows)
            w->Show();
        EXPECT_EQ(c.close(*controller), c.result);
        for (size_t i = 0; i < c.stillActive.size(); ++i)
            EXPECT_EQ(controller->windows[i]->Active(), c.stillActive[i]) << "window " << i;
    }
}

TEST_F(WindowTest, ControllerFindsWindowsOfAnExactType) {
    struct HandWindow : Window {};
    auto* controller = engine::Node::Create("Windows")->AddComponent<WindowController>();
    auto* hand = MakeWindow<HandWindow>("Hand");
    auto* plain = MakeWindow("Plain");
    // The subclass stands first, so a lookup that accepted subclasses would return it for Window
    // and fail the next check.
    controller->windows = {engine::Ref<Window>(hand), engine::Ref<Window>(plain)};
    EXPECT_EQ(controller->GetWindowOfType<Window>(), plain) << "a subclass does not count";
    EXPECT_EQ(controller->GetWindowOfType<HandWindow>(), hand);
}

TEST_F(WindowTest, StaticWindowFollowsItsObject) {
    Res().RegisterTemplate("Prefab/TestStaticWindow", [](engine::Node& root) { root.AddComponent<StaticWindow>(); });
    // Hiding must be harmless while there is no instance.
    StaticWindow::Hide();
    StaticWindow::CheckInstance("Prefab/TestStaticWindow");
    ASSERT_TRUE(StaticWindow::instance);
    StaticWindow* made = StaticWindow::instance.Get();
    StaticWindow::CheckInstance("Prefab/TestStaticWindow");
    EXPECT_EQ(StaticWindow::instance.Get(), made) << "made once";
    StaticWindow::Hide();
    EXPECT_FALSE(made->GetNode()->ActiveSelf());

    engine::Destroy(made->GetNode());
    // The destroyed node is gone after a frame, and the reference must then read as empty. `made`
    // dangles from here on.
    Frames(1);
    EXPECT_FALSE(StaticWindow::instance);
    log.Clear();
    StaticWindow::CheckInstance("Prefab/NoSuchWindow");
    EXPECT_FALSE(StaticWindow::instance) << "a missing template leaves no instance";
}

}  // namespace
}  // namespace interfacetest
