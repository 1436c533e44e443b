/*
 * Checks the waiting popup, the connecting window, the sign-in error window and the cycling dots
 * while game time stands still, so that real time alone drives them. The fixture keeps a running
 * clock in `now`, and each test moves it forward through Until. The popup and the connecting
 * window are reached through static calls and an `instance`, while the error window and the dots
 * are built afresh for each case of a table.
 */
#include "InterfaceTest.h"

#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/interface/AutorizationErrorWindow.h"
#include "game/interface/ConnectingWindow.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/InterfaceTemplates.h"
#include "game/interface/WaitPopup.h"
#include "game/interface/WaitingDots.h"

#include <string>
#include <vector>

namespace interfacetest {
namespace {

class WaitWindowsTest : public InterfaceTest {
protected:
    WaitWindowsTest() {
        Korvalde::UI::RegisterInterfaceTemplates(Rt());
        // The waits count real time.
        engine::Time::SetTimeScale(0.0f);
    }
    // A popup that was not made yet counts as not shown, so the instance is tested before its node
    // is touched.
    static bool WaitShown() { return WaitPopup::instance && WaitPopup::instance->GetNode()->ActiveSelf(); }
    // Runs real time up to `seconds` since the test's start.
    void Until(float seconds) {
        // The mark is absolute, so only the difference is run: Until(4.5f) after Until(2.0f) runs
        // 2.5 seconds. Marks must not go backwards.
        Rt().RunForReal(seconds - now);
        now = seconds;
    }
    float now = 0;
};

TEST_F(WaitWindowsTest, WaitPopupHidesAfterTheLastShow) {
    WaitPopup::Show(3.0f);
    ASSERT_TRUE(WaitShown());
    // The first show is due to end at 3 s and the second, made at 2 s, at 5 s. The checks at 4.5 s
    // and 5.5 s lie on either side of the later end.
    Until(2.0f);
    WaitPopup::Show(3.0f);
    Until(4.5f);
    EXPECT_TRUE(WaitShown()) << "the first show's auto-hide was replaced";
    Until(5.5f);
    EXPECT_FALSE(WaitShown());
}

TEST_F(WaitWindowsTest, WaitPopupHiddenEarlyHidesOnceOnly) {
    WaitPopup::Hide();
    EXPECT_FALSE(WaitPopup::instance) << "hiding before any show makes nothing";
    WaitPopup::Show(3.0f);
    Until(1.0f);
    WaitPopup::Hide();
    Until(1.5f);
    EXPECT_FALSE(WaitShown());
    // This show lasts until 11.5 s, while the first one would have ended at 3 s, so the check at 4
    // s would catch a leftover timer.
    WaitPopup::Show(10.0f);
    Until(4.0f);
    EXPECT_TRUE(WaitShown()) << "no auto-hide of the first show comes later";
}

TEST_F(WaitWindowsTest, ConnectingWindowIsMadeOnceAndShowsTheLastMessage) {
    ConnectingWindow::Hide();
    EXPECT_FALSE(ConnectingWindow::instance);
    ConnectingWindow::Show("CONNECTING");
    ConnectingWindow::Show("LOADING 50%");
    ASSERT_TRUE(ConnectingWindow::instance);
    EXPECT_EQ(ConnectingWindow::instance->Message->GetText(), "LOADING 50%");
    EXPECT_EQ(engine::FindObjectsOfType<ConnectingWindow>(true).size(), 1u);
    ConnectingWindow::Hide();
    Until(0.5f);
    // Hiding keeps the instance and only switches its node off, which is why it can still be
    // dereferenced here.
    EXPECT_FALSE(ConnectingWindow::instance->GetNode()->ActiveSelf());
}

TEST_F(WaitWindowsTest, SignInErrorWindowHandsTheChoiceOverOnceHidden) {
    struct Case {
        const char* name;
        bool animated;
        bool agree;
        // True when the callback runs inside the click call itself, false when it waits for the
        // hiding to finish.
        bool runsAtTheClick;
    };
    const std::vector<Case> cases = {
        {"agree, animated", true, true, false},
        {"continue, animated", true, false, false},
        {"agree, without animator", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* node = Box(MakeCanvas()->GetNode(), "SignInError", {0, 0}, {600, 400})->GetNode();
        // The animator has to be there before Init, because Init hides the node only when it finds
        // one.
        if (c.animated) node->AddComponent<ElementAnimator>();
        auto* window = node->AddComponent<AutorizationErrorWindow>();
        window->Init();
        EXPECT_EQ(node->ActiveSelf(), !c.animated) << "with an animator, hidden from Init on";
        std::vector<std::string> runs;
        window->Show([&] { runs.push_back("agree"); }, [&] { runs.push_back("continue"); });
        Until(now + 1.0f);
        ASSERT_TRUE(node->ActiveSelf());
        if (c.agree)
            window->Autorization();
        else
            window->Continue();
        EXPECT_EQ(runs.size(), c.runsAtTheClick ? 1u : 0u);
        Until(now + 1.0f);
        // Comparing the whole list catches a wrong choice as well as a callback that ran twice.
        EXPECT_EQ(runs, std::vector<std::string>{c.agree ? "agree" : "continue"});
        EXPECT_FALSE(node->ActiveSelf());
    }
}

TEST_F(WaitWindowsTest, WaitingDotsCycle) {
    struct Case {
        int32_t count;
        std::vector<std::string> labels;  // after each half second
    };
    for (const Case& c : {Case{3, {"", ".", "..", "...", ""}}, Case{0, {"", "", ""}}}) {
        SCOPED_TRACE(c.count);
        auto* text =
            Box(MakeCanvas()->GetNode(), "Dots", {0, 0}, {100, 50})->GetNode()->AddComponent<engine::ui::Text>();
        text->SetText("loading");
        auto* dots = text->GetNode()->AddComponent<WaitingDots>();
        dots->delay = 0.5f;
        dots->count = c.count;
        std::vector<std::string> labels;
        for (size_t i = 0; i < c.labels.size(); ++i) {
            // The extra 0.01 s puts each sample just after a change. Over five samples it adds up
            // to 0.05 s, so the last one, at 2.55 s, is still well before the change at 3 s.
            Until(now + 0.5f + 0.01f);
            labels.push_back(text->GetText());
        }
        EXPECT_EQ(labels, c.labels);
    }
}

}  // namespace
}  // namespace interfacetest
