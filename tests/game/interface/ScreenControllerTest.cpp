/*
 * Drives the screen navigation through its static calls and compares the outcome with expected
 * lists. Screens are placed as nodes first, then a controller is started with the type name of its
 * first screen, and the journal is usually cleared so that a comparison covers just the step under
 * test. After a step the tests look at the order of hide, show and event entries, at the current
 * screen and at the separate stacks for full screens and popups. Tables cover screen kinds and the
 * back key; single tests cover deferred shows, repeated initialisation and unusual controller
 * starts.
 */
#include "NavigationTest.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Resources.h"
#include "game/interface/ElementAnimator.h"

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

namespace interfacetest {
namespace {

using Korvalde::UI::ScreenArgs;
using Korvalde::UI::ScreenController;
using Strings = std::vector<std::string>;

class ScreenControllerTest : public NavigationTest {
protected:
    // Every screen kind twice (three full screens), each on its own root, before the controller starts.
    void PlaceAll() {
        Place<FullA>("A");
        Place<FullB>("B");
        Place<FullC>("C");
        Place<PopupP>("P");
        Place<PopupQ>("Q");
        Place<PanelX>("X");
        Place<PanelY>("Y");
    }
    // Relies on FindNode passing over nodes that are switched off, so a hidden screen counts as
    // not visible although its node still exists.
    static bool Visible(const char* name) { return engine::FindNode(name) != nullptr; }
};

// An event entry is expected exactly where the current screen changes. With P over A, opening B
// therefore raises none: A hides and B shows beneath the popup, P stays current, and B joins A on
// the screen stack until P closes. A panel opened over another screen leaves the current screen
// and the stacks alone, while a full screen asked for over a panel is ignored.
TEST_F(ScreenControllerTest, TransitionsByCurrentAndNextKind) {
    enum class Kind { None, Full, Popup, Panel };
    struct Case {
        Kind current;
        Kind next;
        Strings journal;  // from the opening on
        std::string currentAfter;
        // Oldest entry first: {"A", "B"} means that B was stacked after A.
        Strings screenStack, popupStack;
        Strings visible;
    };
    // Full current: A. Popup current: P opened over A. Panel current: X as the first screen.
    const std::vector<Case> cases = {
        {Kind::None, Kind::Full, {"B.show", "event:B"}, "B", {}, {}, {"B"}},
        {Kind::None, Kind::Popup, {"Q.show", "event:Q"}, "Q", {}, {}, {"Q"}},
        {Kind::None, Kind::Panel, {"Y.show", "event:Y"}, "Y", {}, {}, {"Y"}},
        {Kind::Full, Kind::Full, {"event:B", "A.hide", "B.show"}, "B", {"A"}, {}, {"B"}},
        {Kind::Full, Kind::Popup, {"Q.show", "event:Q"}, "Q", {"A"}, {}, {"A", "Q"}},
        {Kind::Full, Kind::Panel, {"Y.show"}, "A", {}, {}, {"A", "Y"}},
        {Kind::Popup, Kind::Full, {"A.hide", "B.show"}, "P", {"A", "B"}, {}, {"P", "B"}},
        {Kind::Popup, Kind::Popup, {"Q.show", "event:Q"}, "Q", {"A"}, {"P"}, {"A", "P", "Q"}},
        {Kind::Popup, Kind::Panel, {"Y.show"}, "P", {"A"}, {}, {"A", "P", "Y"}},
        {Kind::Panel, Kind::Full, {}, "X", {}, {}, {"X"}},
        {Kind::Panel, Kind::Popup, {"Q.show", "event:Q"}, "Q", {}, {}, {"X", "Q"}},
        {Kind::Panel, Kind::Panel, {"Y.show"}, "X", {}, {}, {"X", "Y"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The rows carry no names, so a failure is identified by its position in the table,
        // counted from 0.
        SCOPED_TRACE("case " + std::to_string(index++));
        Restart();
        PlaceAll();
        switch (c.current) {
            case Kind::None:
                StartController("");
                break;
            case Kind::Full:
                StartController(TypeName<FullA>());
                break;
            case Kind::Popup:
                StartController(TypeName<FullA>());
                ScreenController::Show<PopupP>();
                break;
            case Kind::Panel:
                StartController(TypeName<PanelX>());
                break;
        }
        // Drops the entries of the start and, for the popup rows, of P's opening, because the
        // expected lists begin with the next Show.
        Journal().clear();
        switch (c.next) {
            case Kind::Full:
                ScreenController::Show<FullB>();
                break;
            case Kind::Popup:
                ScreenController::Show<PopupQ>();
                break;
            // Stands for the panel; no row has None as its next kind.
            default:
                ScreenController::Show<PanelY>();
                break;
        }
        EXPECT_EQ(Steps(), c.journal);
        EXPECT_EQ(Current(), c.currentAfter);
        EXPECT_EQ(ScreenStack(), c.screenStack);
        EXPECT_EQ(PopupStack(), c.popupStack);
        Strings visible;
        for (const char* name : {"A", "B", "C", "P", "Q", "X", "Y"})
            if (Visible(name)) visible.push_back(name);
        std::sort(visible.begin(), visible.end());
        // Both lists are sorted because the table does not keep the order of the loop above: a row
        // may say {"P", "B"} where the loop collects B before P.
        Strings expected = c.visible;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(visible, expected);
    }
}

TEST_F(ScreenControllerTest, OpeningWhatIsCurrentOrWhatNoSourceHoldsChangesNothing) {
    PlaceAll();
    StartController(TypeName<FullA>());
    Journal().clear();
    log.Clear();

    ScreenController::Show<FullA>();
    auto* controller = ScreenController::GetInstance();
    // Takes the overload that works on screen references, so the check for an already current
    // screen is exercised without a lookup by type.
    controller->Show(Korvalde::UI::ScreenRef(ScreenController::GetCurrentScreen()),
                     Korvalde::UI::ScreenRef(ScreenController::GetCurrentScreen()), {});
    EXPECT_TRUE(Journal().empty()) << "neither by type nor by object";

    using Missing = Recording<Korvalde::UI::AbstractScreen, 99>;
    // No node here carries this type, so the lookup fails. The failure must be logged and leave
    // the current screen and the stack as they were, rather than hide A for a screen that does not
    // come.
    ScreenController::Show<Missing>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unable to find screen " + TypeName<Missing>()));
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(Current(), "A");
    EXPECT_TRUE(ScreenStack().empty());
}

// Closing a popup only uncovers what lies beneath, so the journal gets an event but no second
// show; going back from a full screen gives return, show and event for the one it replaced. In the
// third row P covers A and B opens beneath it: the first back hides P and makes B current, the
// second hides B and brings A back.
TEST_F(ScreenControllerTest, BackKeySequences) {
    struct Step {
        std::function<void()> action;  // none: the back key
        std::string current;
        Strings journal;
    };
    struct Case {
        const char* name;
        std::string first;
        bool exitOnBack;
        std::vector<Step> steps;
        bool quits;
    };
    // Left empty on purpose: an empty std::function tests false, and the loop below then presses
    // the back key instead of calling it.
    const std::function<void()> back;
    const std::vector<Case> cases = {
        {"popups close one by one and uncover without showing again",
         TypeName<FullA>(),
         false,
         {{Open<PopupP>(), "P", {"P.show", "event:P"}},
          {Open<PopupQ>(), "Q", {"Q.show", "event:Q"}},
          {back, "P", {"Q.hide", "event:P"}},
          {back, "A", {"P.hide", "event:A"}},
          {back, "A", {}}},
         false},
        {"a full screen returns to the one it replaced",
         TypeName<FullA>(),
         false,
         {{Open<FullB>(), "B", {"event:B", "A.hide", "B.show"}},
          {back, "A", {"B.hide", "A.return", "A.show", "event:A"}}},
         false},
        {"a full screen opened under a popup becomes current when the popup closes",
         TypeName<FullA>(),
         false,
         {{Open<PopupP>(), "P", {"P.show", "event:P"}},
          {Open<FullB>(), "P", {"A.hide", "B.show"}},
          {back, "B", {"P.hide", "event:B"}},
          {back, "A", {"B.hide", "A.return", "A.show", "event:A"}}},
         false},
        {"a popup as the first screen keeps a full screen beneath it",
         TypeName<PopupP>(),
         false,
         {{Open<FullB>(), "P", {"B.show"}}, {back, "B", {"P.hide", "event:B"}}},
         false},
        {"going back with nothing stacked quits when set to", TypeName<FullA>(), true, {{back, "A", {}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The flag is compared at the end of the row, so it must not carry over a request from an
        // earlier one.
        Rt().App().quitRequested = false;
        PlaceAll();
        StartController(c.first, c.exitOnBack);
        for (const Step& step : c.steps) {
            Journal().clear();
            if (step.action)
                step.action();
            else
                Back();
            EXPECT_EQ(Steps(), step.journal);
            EXPECT_EQ(Current(), step.current);
        }
        EXPECT_EQ(Rt().QuitRequested(), c.quits);
    }
}

// The animator makes A's hide take time, and the flag on A makes B's show wait for its end. The
// event for B is not deferred: it is raised before A starts to hide.
TEST_F(ScreenControllerTest, ShowNextAfterAnimationDefersTheNextShowToTheEndOfTheHide) {
    auto* a = Place<FullA>("A");
    a->ShowNextAfterAnimation = true;
    a->GetNode()->AddComponent<ElementAnimator>();
    Place<FullB>("B");
    StartController(TypeName<FullA>());
    // Gives A's own opening time to settle, so that the hide below starts from a screen at rest.
    Rt().RunForReal(1.0f);

    Journal().clear();
    ScreenController::Show<FullB>();
    EXPECT_EQ(Steps(), (Strings{"event:B", "A.hide"})) << "B waits for A's slide-out";
    Rt().RunForReal(1.0f);
    EXPECT_EQ(Steps(), (Strings{"event:B", "A.hide", "B.show"}));
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
}

// A later navigation supersedes a transition whose hide is still animating: the screen that transition would show
// is no longer due, and showing it would put two screens up at once.
TEST_F(ScreenControllerTest, SupersededHideCallbackShowsNothing) {
    auto* a = Place<FullA>("A");
    a->ShowNextAfterAnimation = true;
    a->GetNode()->AddComponent<ElementAnimator>();
    auto* b = Place<FullB>("B");
    auto* c = Place<FullC>("C");
    StartController(TypeName<FullA>());
    Rt().RunForReal(1.0f);

    ScreenController::Show<FullB>();
    // No frame runs between the two calls, so A is still sliding out when C takes over from B.
    ScreenController::Show<FullC>();
    Rt().RunForReal(1.0f);
    EXPECT_EQ(Current(), "C");
    EXPECT_TRUE(c->GetNode()->ActiveSelf());
    EXPECT_FALSE(b->GetNode()->ActiveSelf()) << "B's show was superseded by C";
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "B.show"), 0);
    // B was current when C replaced it, so it is stacked even though it was not shown.
    EXPECT_EQ(ScreenStack(), (Strings{"A", "B"}));
}

TEST_F(ScreenControllerTest, InitRunsAgainAtEachCallAndHidesAShownScreen) {
    PlaceAll();
    StartController(TypeName<FullA>());
    Journal().clear();

    ScreenController::Init<FullB>();
    // Compares the raw journal because the init entries are the subject here; the lists compared
    // through Steps() contain none.
    EXPECT_EQ(Journal(), (Strings{"B.init", "B.init"})) << "registration initialises, then Init once more";
    // B is registered by now, so this call adds a single entry and the count goes from 2 to 3.
    ScreenController::Init<FullB>();
    EXPECT_EQ(Journal().size(), 3u);

    ScreenController::Init<FullA>();
    EXPECT_FALSE(engine::FindNode("A")) << "the current screen hides at once";
    EXPECT_EQ(Current(), "A");
}

// No controller is started, while A is placed so that there would be a screen to find. Each static
// call must cope with a missing instance by itself.
TEST_F(ScreenControllerTest, WithoutControllerTheStaticOperationsDoNothing) {
    Place<FullA>("A");
    ScreenController::Show<FullA>();
    ScreenController::Init<FullA>();
    ScreenController::GoBack();
    EXPECT_EQ(ScreenController::GetCurrentScreen(), nullptr);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(ScreenControllerTest, ASecondControllerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    Rt().Scenes().RegisterScene("Other", [](engine::Scene&) {});
    ScreenController* first = StartController("");
    ScreenController* second = StartController("");
    // The extra controller is gone only after this frame, so the count must wait for it and the
    // second pointer must not be dereferenced afterwards.
    Frames(1);
    EXPECT_EQ(ScreenController::GetInstance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<ScreenController>().size(), 1u);
    (void)second;

    engine::SceneManager::LoadScene("Other");
    Frames(1);
    EXPECT_EQ(ScreenController::GetInstance(), first);
    EXPECT_TRUE(first->GetNode()->IsKeptAcrossLoads());
}

// The first name belongs to no type here; the second is a real screen type that has no node, since
// only A is placed. Both end in the same two errors, first from the lookup and then from the
// start.
TEST_F(ScreenControllerTest, FirstScreenThatNamesNothingLeavesNoCurrentScreen) {
    for (const std::string& name : {std::string("Korvalde.UI.NoSuchScreen"), TypeName<FullB>()}) {
        SCOPED_TRACE(name);
        Restart();
        // The message about the first screen is the same for both names, so an entry left from the
        // first pass would satisfy the second.
        log.Clear();
        Place<FullA>("A");
        StartController(name);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unable to find screen " + name));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unable to find first screen!"));
        EXPECT_EQ(ScreenController::GetCurrentScreen(), nullptr);
        EXPECT_FALSE(engine::FindNode("A")) << "stray screens are switched off at the start";
        // Nothing is compared afterwards: the back key just has to get through with no current
        // screen.
        Back();
    }
}

}  // namespace
}  // namespace interfacetest
