/*
 * Follows the navigation across scene loads and checks where it looks for a screen. A Show that
 * names another scene hides what is open, loads the scene and then opens the target there,
 * ignoring other navigation until it is done. Loads made directly through the SceneManager take
 * the other path: they empty the stacks and keep the current screen only if its node survives.
 * Loading takes several frames, so the tests must let frames pass before they look at the result.
 * The last two tests cover the lookup by exact type and the order of its sources.
 */
#include "NavigationTest.h"

#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Resources.h"

#include <any>
#include <string>
#include <vector>

namespace interfacetest {
namespace {

using Korvalde::UI::ScreenArgs;
using Korvalde::UI::ScreenController;
using Strings = std::vector<std::string>;

// Scene switches and where screens are found. The scene "Other" holds C and the popup Q.
class ScreenSceneTest : public NavigationTest {
protected:
    // The function runs when the scene is loaded, so its C and Q do not exist before that.
    // Registering in the constructor makes the scene known before a test body starts.
    ScreenSceneTest() {
        Rt().Scenes().RegisterScene("Other", [](engine::Scene& scene) {
            scene.CreateNode("C")->AddComponent<FullC>();
            scene.CreateNode("Q")->AddComponent<PopupQ>();
        });
    }
    // Enough frames for an asynchronous load to finish.
    void UntilLoaded() { Frames(4); }
};

TEST_F(ScreenSceneTest, PendingSceneSwitchIgnoresNavigationUntilTheSceneHasLoaded) {
    Place<FullA>("A");
    Place<FullB>("B");
    Place<PopupP>("P");
    StartController(TypeName<FullA>());
    Journal().clear();

    ScreenController::Show<FullC>({std::string("hello")}, "Other");
    EXPECT_EQ(Journal(), (Strings{"A.hide"})) << "the scene switch runs once A has hidden";
    ScreenController::Show<FullB>();
    ScreenController::Show<PopupP>();
    ScreenController::GoBack();
    Back();
    EXPECT_EQ(Journal(), (Strings{"A.hide"})) << "every navigation is ignored while the scene loads";

    UntilLoaded();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Other");
    EXPECT_EQ(Current(), "C");
    auto* c = dynamic_cast<FullC*>(ScreenController::GetCurrentScreen());
    ASSERT_TRUE(c);
    ASSERT_EQ(c->shownArgs.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(c->shownArgs[0]), "hello");
    // The four calls made during the load have left no trace, so they were dropped and not queued
    // for later. The arguments given before the switch have reached the C of the new scene.
    EXPECT_EQ(Journal(), (Strings{"A.hide", "C.init", "C.show", "event:C"}));
    EXPECT_TRUE(ScreenStack().empty());
    EXPECT_FALSE(engine::FindNode("Q")) << "stray screens of the new scene are switched off";

    // Q was switched off as a stray above, yet it can be opened: being inactive does not hide a
    // screen from the lookup.
    ScreenController::Show<PopupQ>();
    EXPECT_EQ(Current(), "Q") << "navigation works again";
}

TEST_F(ScreenSceneTest, SceneNamesThatDoNotSwitch) {
    struct Case {
        const char* name;
        std::string first;
        std::function<void()> before;
        // Empty stands for the name of the scene active at the time of the call, which is filled
        // in below.
        std::string sceneName;
        std::string current;
        std::string activeScene;
    };
    const std::vector<Case> cases = {
        {"the active scene's own name opens in place", TypeName<FullA>(), {}, "", "B", ""},
        {"a popup without a full screen under it ignores another scene", TypeName<PopupP>(), {}, "Other", "P", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Place<FullA>("A");
        Place<FullB>("B");
        Place<PopupP>("P");
        StartController(c.first);
        ScreenController::Show<FullB>({}, c.sceneName.empty() ? engine::SceneManager::ActiveSceneName() : c.sceneName);
        // Both rows expect no switch, so a load started by mistake needs these frames to finish
        // and show up in the checks.
        UntilLoaded();
        EXPECT_EQ(Current(), c.current);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.activeScene);
    }
}

// A is still visible beneath the popup, so closing P alone would not clear the view. The full
// screen hides first, then the popup.
TEST_F(ScreenSceneTest, PopupOverAFullScreenHidesBothForTheSceneSwitch) {
    Place<FullA>("A");
    Place<PopupP>("P");
    StartController(TypeName<FullA>());
    ScreenController::Show<PopupP>();
    Journal().clear();
    ScreenController::Show<FullC>({}, "Other");
    EXPECT_EQ(Journal(), (Strings{"A.hide", "P.hide"}));
    UntilLoaded();
    EXPECT_EQ(Current(), "C");
}

// There is no hide to wait for here, so the switch must not depend on one ending.
TEST_F(ScreenSceneTest, SceneSwitchWithNoCurrentScreenStartsAtOnce) {
    StartController("");
    ScreenController::Show<FullC>({}, "Other");
    UntilLoaded();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Other");
    EXPECT_EQ(Current(), "C");
}

TEST_F(ScreenSceneTest, UnknownSceneDoesNotLockTheNavigation) {
    Place<FullA>("A");
    Place<FullB>("B");
    StartController(TypeName<FullA>());
    ScreenController::Show<FullC>({}, "NoSuchScene");
    UntilLoaded();
    // If the failed load still counted as pending, this call would be ignored and B would not
    // become current. Both screens are still there because the old scene was not left.
    ScreenController::Show<FullB>();
    EXPECT_EQ(Current(), "B");
}

// A scene load the framework did not ask for empties the stacks and the registrations; a current screen that
// went with the old scene is dropped, so the back key and the next navigation do not address it.
TEST_F(ScreenSceneTest, UnaskedSceneLoadClearsAVanishedCurrentScreen) {
    Place<FullA>("A");
    Place<FullB>("B");
    StartController(TypeName<FullA>());
    // Puts A on the stack, so that finding the stack empty after the load means something.
    ScreenController::Show<FullB>();
    engine::SceneManager::LoadScene("Other");
    Frames(1);
    EXPECT_EQ(ScreenController::GetCurrentScreen(), nullptr);
    EXPECT_TRUE(ScreenStack().empty());
    Back();

    Journal().clear();
    ScreenController::Show<FullC>();
    EXPECT_EQ(Journal(), (Strings{"C.init", "C.show", "event:C"})) << "C becomes current without stacking";
    EXPECT_TRUE(ScreenStack().empty());
    Back();
    EXPECT_EQ(Current(), "C");
}

TEST_F(ScreenSceneTest, UnaskedSceneLoadKeepsASurvivingCurrentScreen) {
    engine::Node* kept = engine::Node::Create("Kept");
    // Only A hangs under the kept node. B belongs to the old scene and goes with it.
    engine::KeepAcrossLoads(kept);
    Place<FullA>("A", kept);
    Place<FullB>("B");
    StartController(TypeName<FullA>());
    ScreenController::Show<FullB>();
    // Back on A, with B already opened once, so the load has to cope with a known screen that
    // vanishes while the current one stays.
    ScreenController::GoBack();
    engine::SceneManager::LoadScene("Other");
    Frames(1);
    EXPECT_EQ(Current(), "A");
    EXPECT_TRUE(ScreenStack().empty());
    Journal().clear();
    ScreenController::Show<FullC>();
    EXPECT_EQ(ScreenStack(), (Strings{"A"}));
    ScreenController::GoBack();
    EXPECT_EQ(Current(), "A");
}

// SubA is a FullA by inheritance, so a lookup by cast would accept it. The error shows that the
// type itself has to match.
TEST_F(ScreenSceneTest, LocatorMatchesExactTypesOnly) {
    struct SubA : FullA {};
    Place<SubA>("SubA");
    StartController("");
    log.Clear();
    ScreenController::Show<FullA>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unable to find screen " + TypeName<FullA>()));
    EXPECT_EQ(ScreenController::GetCurrentScreen(), nullptr);
}

TEST_F(ScreenSceneTest, LocatorSourcesInOrder) {
    int built = 0;
    // The builder holds a reference to the local counter, so it may run only while this test body
    // is active.
    Res().RegisterTemplate("Screens/TestB", [&built](engine::Node& root) {
        ++built;
        root.AddComponent<FullB>();
    });
    Res().RegisterTemplate("Screens/TestC", [](engine::Node& root) { root.AddComponent<FullC>(); });
    Res().RegisterTemplate("Elsewhere/TestP", [](engine::Node& root) { root.AddComponent<PopupP>(); });
    Place<FullA>("A");
    auto* sceneC = Place<FullC>("C");
    sceneC->GetNode()->SetActive(false);
    StartController(TypeName<FullA>());

    // A scene object comes before a template, also when it is switched off.
    ScreenController::Show<FullC>();
    EXPECT_EQ(ScreenController::GetCurrentScreen(), sceneC);

    // Only in the screens folder: a copy in the active scene, made once per scene.
    ScreenController::Show<FullB>();
    Korvalde::UI::IScreen* copy = ScreenController::GetCurrentScreen();
    ASSERT_TRUE(copy);
    engine::Node* copyNode = dynamic_cast<engine::Component*>(copy)->GetNode();
    EXPECT_EQ(copyNode->Name(), "TestB(Clone)");
    EXPECT_EQ(copyNode->GetScene(), &engine::SceneManager::ActiveScene());
    ScreenController::GoBack();
    ScreenController::Show<FullB>();
    EXPECT_EQ(ScreenController::GetCurrentScreen(), copy) << "the registered copy, not a new one";
    EXPECT_EQ(engine::FindObjectsOfType<FullB>(true).size(), 1u);
    // The builder ran once for both openings, since the second found the copy that was already
    // registered.
    EXPECT_EQ(built, 1);

    // A template loaded from elsewhere counts among the loaded objects, and is copied too.
    Res().LoadTemplate("Elsewhere/TestP");
    ScreenController::Show<PopupP>();
    auto* popup = dynamic_cast<engine::Component*>(ScreenController::GetCurrentScreen());
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->GetNode()->IsTemplate());
    EXPECT_EQ(popup->GetNode()->Name(), "TestP(Clone)");
}

}  // namespace
}  // namespace interfacetest
