/*
 * Walks the example screens through their own navigation methods and checks, after each step,
 * which screen the controller reports as current. The first test is one continuous journey through
 * two registered scenes and back, so each step starts from the screen the previous one left open.
 * The second has no screens placed in a scene and relies on registered templates, which the
 * controller copies when a screen is needed.
 */
#include "InterfaceTest.h"

#include "engine/core/Find.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/interface/ForthScreen.h"
#include "game/interface/InterfaceTemplates.h"
#include "game/interface/MainMenuScreen.h"
#include "game/interface/PopupExample.h"
#include "game/interface/ScreenController.h"
#include "game/interface/SecondScreen.h"
#include "game/interface/SuperButton.h"
#include "game/interface/ThirdScreen.h"

namespace interfacetest {
namespace {

using namespace Korvalde::UI;

// The framework's two example scenes. Each carries a screen controller; the one that arrives second removes
// itself, so the first keeps the navigation across both scenes.
class ExampleScreensTest : public InterfaceTest {
protected:
    // Registering only stores the builders; the nodes come into being when a scene of that name is
    // loaded, so a second load of ExampleScene builds a fresh set.
    ExampleScreensTest() {
        Rt().Scenes().RegisterScene("ExampleScene", [](engine::Scene& scene) {
            scene.CreateNode("MainMenu")->AddComponent<MainMenuScreen>();
            scene.CreateNode("Second")->AddComponent<SecondScreen>();
            scene.CreateNode("Popup")->AddComponent<PopupExample>();
            scene.CreateNode("SuperButton")->AddComponent<SuperButton>();
            scene.CreateNode("ScreenController")->AddComponent<ScreenController>();
        });
        Rt().Scenes().RegisterScene("ExampleScene2", [](engine::Scene& scene) {
            scene.CreateNode("Third")->AddComponent<ThirdScreen>();
            scene.CreateNode("Forth")->AddComponent<ForthScreen>();
        });
    }

    // The cast gives null both when no screen is current and when the current one has another
    // type, so the same call fetches a screen and checks its kind.
    template <class T>
    T* CurrentAs() {
        return dynamic_cast<T*>(ScreenController::GetCurrentScreen());
    }
    void UntilLoaded() { Frames(4); }
};

TEST_F(ExampleScreensTest, TheExampleFlowAcrossBothScenes) {
    engine::SceneManager::LoadScene("ExampleScene");
    Frames(1);
    auto* menu = CurrentAs<MainMenuScreen>();
    ASSERT_TRUE(menu) << "the controller's default first screen";
    EXPECT_TRUE(engine::FindNode("SuperButton")) << "the menu opens its panel beside it";

    menu->ShowPopup();
    auto* popup = CurrentAs<PopupExample>();
    ASSERT_TRUE(popup);
    // The popup keeps the current place while the screens beneath it change, so SecondScreen
    // becomes current only once the popup is closed.
    popup->GoNext();
    EXPECT_EQ(CurrentAs<PopupExample>(), popup) << "the second screen opens beneath the popup";
    EXPECT_TRUE(engine::FindNode("Second"));
    EXPECT_FALSE(engine::FindNode("MainMenu"));
    popup->Close();
    auto* second = CurrentAs<SecondScreen>();
    ASSERT_TRUE(second);

    second->GoToNext();
    UntilLoaded();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "ExampleScene2");
    auto* third = CurrentAs<ThirdScreen>();
    ASSERT_TRUE(third);

    third->GoToNext();
    auto* forth = CurrentAs<ForthScreen>();
    ASSERT_TRUE(forth);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ForthScreen says: This is argument!"));
    // Called on the screen itself with empty arguments, this reaches the message for no argument
    // without a navigation step, so the GoBack below still leads to the third screen.
    forth->Show({});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ForthScreen says nothing!"));
    forth->GoBack();
    EXPECT_EQ(CurrentAs<ThirdScreen>(), third);

    third->GoToNext();
    CurrentAs<ForthScreen>()->GoToNext();
    UntilLoaded();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "ExampleScene");
    ASSERT_TRUE(CurrentAs<MainMenuScreen>());
    // The reload built another controller next to the surviving one; a count of one shows that the
    // newcomer removed itself.
    EXPECT_EQ(engine::FindObjectsOfType<ScreenController>().size(), 1u);

    engine::Input::PressKey(engine::KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Rt().QuitRequested()) << "back on the main menu quits";
}

TEST_F(ExampleScreensTest, WithoutSceneObjectsTheScreensComeFromTheScreensFolder) {
    RegisterInterfaceTemplates(Rt());
    // No frame runs before the next check, so the first screen must already be open when
    // AddComponent returns.
    engine::Node::Create("Controller")->AddComponent<ScreenController>();
    auto* menu = CurrentAs<MainMenuScreen>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetNode()->Name(), "MainMenuScreen(Clone)");
    auto* panel = engine::FindObjectOfType<SuperButton>();
    ASSERT_TRUE(panel) << "the menu's panel is copied too";
    EXPECT_FALSE(panel->GetNode()->IsTemplate());

    menu->GoToNext();
    // Slides take time, so the menu's node can be checked as inactive only after they have run.
    Rt().RunForReal(1.0f);
    ASSERT_TRUE(CurrentAs<SecondScreen>());
    EXPECT_FALSE(menu->GetNode()->ActiveSelf()) << "the menu slid out";
    Korvalde::UI::ScreenController::GoBack();
    Rt().RunForReal(1.0f);
    EXPECT_EQ(CurrentAs<MainMenuScreen>(), menu);
    EXPECT_TRUE(menu->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace interfacetest
