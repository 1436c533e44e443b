/*
 * Checks the popup shared through PopupWindow::instance: its labels, its buttons and their
 * actions, its sounds and its lifetime. Each test calls the static Show, clicks through the event
 * system and then reads the popup's fields and the recorded sound requests. Show and hide are
 * animated, so Settle lets them finish before a test clicks or asks whether the popup is still on
 * screen. The recorded sounds pile up within a test, and a test that wants the clicks of one step
 * clears them first.
 */
#include "InterfaceTest.h"

#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/InterfaceTemplates.h"
#include "game/interface/PopupWindow.h"

#include <algorithm>
#include <string>
#include <vector>

namespace interfacetest {
namespace {

using Strings = std::vector<std::string>;

class PopupWindowTest : public InterfaceTest {
protected:
    // The popup is copied from a template on first use, so the templates must be registered before
    // a test calls Show.
    PopupWindowTest() { Korvalde::UI::RegisterInterfaceTemplates(Rt()); }

    // Dereferences without a check: call it, and the helpers built on it, only while a popup
    // exists, which means after a Show and before its scene is unloaded.
    static PopupWindow& Popup() { return *PopupWindow::instance; }
    static bool RejectShown() { return Popup().RejectButton->GetNode()->ActiveSelf(); }
    static std::string ConfirmLabel() { return Popup().ConfirmButtonText->GetText(); }
    static std::string RejectLabel() { return Popup().RejectButtonText->GetText(); }
    void ClickConfirm() { Events().ClickNode(Popup().ConfirmButton->GetNode()); }
    void ClickReject() { Events().ClickNode(Popup().RejectButton->GetNode()); }
    // Counts exact matches since the last sound reset. Sounds() returns a reference, so both
    // iterators belong to the same list.
    long Count(const std::string& sound) { return std::count(Sounds().begin(), Sounds().end(), sound); }
    // Long enough for a show or a hide to end.
    void Settle() { Rt().RunForReal(1.0f); }
    // Tests the instance first, so it can be asked before a popup exists. It follows the node,
    // which goes inactive when the hide ends, whereas isActive() is already false right after the
    // closing click.
    static bool Shown() { return PopupWindow::instance && Popup().GetNode()->ActiveInHierarchy(); }
};

TEST_F(PopupWindowTest, OneButtonWithoutActionsClosesWithOneClickSound) {
    PopupWindow::Show("Error", "No connection", 1, nullptr, nullptr);
    ASSERT_TRUE(PopupWindow::instance);
    EXPECT_EQ(Popup().HeadText->GetText(), "Error");
    EXPECT_EQ(Popup().Message->GetText(), "No connection");
    EXPECT_FALSE(RejectShown());
    EXPECT_EQ(ConfirmLabel(), "OK") << "the localised \"ok\" in capitals";
    EXPECT_TRUE(Popup().isActive());
    EXPECT_EQ(Sounds(), Strings{"WarningWindowShow"});
    Settle();

    ClickConfirm();
    EXPECT_EQ(Count("ButtonClick"), 1) << "one click sound per click";
    EXPECT_FALSE(Popup().isActive());
    Settle();
    EXPECT_FALSE(Shown());

    // A button that plays no click of its own gets the popup's, still one per click.
    Popup().ConfirmButton->PlaySoundClick = false;
    PopupWindow::Show("Error", "Again", 1, nullptr, nullptr);
    Settle();
    // Without this reset the click from the first half would still be in the list and the count
    // below would be 2.
    Korvalde::SoundManager::ResetForTests();
    ClickConfirm();
    EXPECT_EQ(Count("ButtonClick"), 1);
}

TEST_F(PopupWindowTest, ButtonsAndTheirActions) {
    struct Case {
        const char* name;
        // Reject appears for 2 and 3 but not for 0, and confirm is there in each case.
        int32_t buttons;
        bool confirmAction, rejectAction;
        bool rejectShown;
        // After a click on confirm (then, on a fresh show, on reject): what ran and whether the popup stays up.
        Strings confirmRuns;
        bool staysAfterConfirm;
        // Read only when rejectShown is true; the loop leaves a case without a reject button
        // before it gets here.
        Strings rejectRuns;
        bool staysAfterReject;
    };
    const std::vector<Case> cases = {
        {"two buttons, a confirm action", 2, true, false, true, {"confirm"}, true, {}, false},
        {"two buttons, both actions", 3, true, true, true, {"confirm"}, true, {"reject"}, true},
        {"no buttons asked for still shows confirm", 0, false, false, false, {}, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings runs;
        auto show = [&] {
            // A nullptr branch becomes an empty std::function, so a missing action reaches Show as
            // empty. The actions hold runs by reference, and runs lives for one case only.
            PopupWindow::Show("Clan", "Leave the clan?", c.buttons,
                              c.confirmAction ? std::function<void()>([&] { runs.push_back("confirm"); }) : nullptr,
                              c.rejectAction ? std::function<void()>([&] { runs.push_back("reject"); }) : nullptr);
            Settle();
        };
        show();
        EXPECT_EQ(RejectShown(), c.rejectShown);
        EXPECT_EQ(RejectLabel(), "CANCEL");
        // Done after the show, so that only the confirm click is counted.
        Korvalde::SoundManager::ResetForTests();
        ClickConfirm();
        Settle();
        EXPECT_EQ(runs, c.confirmRuns);
        EXPECT_EQ(Shown(), c.staysAfterConfirm);
        EXPECT_EQ(Count("ButtonClick"), 1);
        if (!c.rejectShown) continue;
        runs.clear();
        // A confirm action leaves the popup up, so in the first two cases this Show lands on a
        // popup that is still visible.
        show();
        ClickReject();
        Settle();
        EXPECT_EQ(runs, c.rejectRuns);
        EXPECT_EQ(Shown(), c.staysAfterReject);
        // With a reject action the popup is still up at this point; hiding it lets the next case
        // start from a hidden one.
        PopupWindow::HideStatic();
        Settle();
    }
}

TEST_F(PopupWindowTest, ASecondShowReplacesActionsAndKeepsCallerLabels) {
    int first = 0, second = 0;
    PopupWindow::Show(
        "A", "a", "Leave", "Stay", 2, [&] { ++first; }, nullptr);
    EXPECT_EQ(ConfirmLabel(), "Leave") << "caller labels are used as they are";
    EXPECT_EQ(RejectLabel(), "Stay");
    PopupWindow::Show(
        "B", "b", 2, [&] { ++second; }, nullptr);
    EXPECT_EQ(ConfirmLabel(), "OK");
    EXPECT_EQ(Popup().HeadText->GetText(), "B");
    Settle();
    ClickConfirm();
    // The two counters tell replacing from adding: had the second Show kept the earlier action,
    // one click would have raised both.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Count("WarningWindowShow"), 2) << "at every show, also over a shown popup";
    EXPECT_EQ(Count("ButtonClick"), 1);
}

TEST_F(PopupWindowTest, OnePopupPerSceneMadeOnFirstUse) {
    PopupWindow::HideStatic();
    EXPECT_FALSE(PopupWindow::instance) << "hiding before any show makes nothing";

    PopupWindow::Show("A", "a", 1, nullptr, nullptr);
    PopupWindow* made = PopupWindow::instance.Get();
    PopupWindow::Show("B", "b", 1, nullptr, nullptr);
    EXPECT_EQ(PopupWindow::instance.Get(), made);
    EXPECT_EQ(engine::FindObjectsOfType<PopupWindow>(true).size(), 1u);

    // The next scene is empty, so a popup found after the load could only be a leftover or a new
    // copy made by Show.
    Rt().Scenes().RegisterScene("Next", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Next");
    Frames(1);
    EXPECT_FALSE(PopupWindow::instance) << "it went with its scene";
    PopupWindow::Show("C", "c", 1, nullptr, nullptr);
    ASSERT_TRUE(PopupWindow::instance);
    EXPECT_EQ(Popup().HeadText->GetText(), "C");
}

}  // namespace
}  // namespace interfacetest
