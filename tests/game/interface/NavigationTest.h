#pragma once

#include "InterfaceTest.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "game/interface/AbstractPanel.h"
#include "game/interface/AbstractPopup.h"
#include "game/interface/AbstractScreen.h"
#include "game/interface/ScreenController.h"

#include <functional>
#include <string>
#include <vector>

namespace interfacetest {

// What the recording screens and the navigation event did, in order: "<screen>.<call>" and "event:<screen>".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A screen of kind Base that notes its calls in the journal under its node's name. N makes distinct exact types.
template <class Base, int N>
class Recording : public Base {
public:
    void Init() override {
        Note("init");
        Base::Init();
    }
    void Show(const Korvalde::UI::ScreenArgs& args) override {
        Note("show");
        shownArgs = args;
        Base::Show(args);
    }
    void Return() override {
        Note("return");
        Base::Return();
    }
    using Base::Hide;
    void Hide(std::function<void()> onHideCallback) override {
        Note("hide");
        Base::Hide(std::move(onHideCallback));
    }

    Korvalde::UI::ScreenArgs shownArgs;

private:
    void Note(const char* call) { Journal().push_back(this->GetNode()->Name() + "." + call); }
};

using FullA = Recording<Korvalde::UI::AbstractScreen, 1>;
using FullB = Recording<Korvalde::UI::AbstractScreen, 2>;
using FullC = Recording<Korvalde::UI::AbstractScreen, 3>;
using PopupP = Recording<Korvalde::UI::AbstractPopup, 1>;
using PopupQ = Recording<Korvalde::UI::AbstractPopup, 2>;
using PanelX = Recording<Korvalde::UI::AbstractPanel, 1>;
using PanelY = Recording<Korvalde::UI::AbstractPanel, 2>;

class NavigationTest : public InterfaceTest {
protected:
    NavigationTest() { Restart(); }

    // Back to an empty world: no node in any scene, no registered controller, an empty journal that the
    // navigation event writes to.
    void Restart() {
        Timer::StopAll();
        for (engine::Scene* scene : Rt().Scenes().LoadedScenes())
            for (engine::Node* root : scene->RootNodes())
                engine::DestroyImmediate(root);
        Korvalde::UI::ScreenController::ResetForTests();
        Korvalde::UI::ScreenController::CurrentScreenChanged.AddListener(
            [](Korvalde::UI::IScreen* screen) { Journal().push_back("event:" + NameOf(screen)); });
        Journal().clear();
    }

    template <class T>
    static std::string TypeName() {
        return engine::TypeRegistry::Get<T>().name;
    }
    static std::string NameOf(Korvalde::UI::IScreen* screen) {
        auto* component = dynamic_cast<engine::Component*>(screen);
        return component ? component->GetNode()->Name() : "none";
    }
    static std::vector<std::string> NamesOf(const std::vector<Korvalde::UI::IScreen*>& screens) {
        std::vector<std::string> names;
        for (auto* s : screens)
            names.push_back(NameOf(s));
        return names;
    }

    // A screen of type T on a root node of the active scene (or under `parent`).
    template <class T>
    T* Place(const std::string& name, engine::Node* parent = nullptr) {
        return engine::Node::Create(name, parent)->AddComponent<T>();
    }
    // The controller, set up before it wakes.
    Korvalde::UI::ScreenController* StartController(const std::string& firstScreen, bool exitOnBack = false) {
        engine::Node* node = engine::Node::Create("ScreenController");
        node->SetActive(false);
        auto* controller = node->AddComponent<Korvalde::UI::ScreenController>();
        controller->FirstScreen = firstScreen;
        controller->ExitFromAppAtBackPressed = exitOnBack;
        node->SetActive(true);
        return controller;
    }

    template <class T>
    static std::function<void()> Open(Korvalde::UI::ScreenArgs args = {}, std::string sceneName = {}) {
        return [args, sceneName] { Korvalde::UI::ScreenController::Show<T>(args, sceneName); };
    }

    // The journal without the Init calls that registering a screen makes.
    static std::vector<std::string> Steps() {
        std::vector<std::string> steps = Journal();
        std::erase_if(steps, [](const std::string& line) { return line.ends_with(".init"); });
        return steps;
    }

    static std::string Current() { return NameOf(Korvalde::UI::ScreenController::GetCurrentScreen()); }
    static std::vector<std::string> ScreenStack() {
        auto* c = Korvalde::UI::ScreenController::GetInstance();
        return c ? NamesOf(c->ScreenStackForTests()) : std::vector<std::string>{};
    }
    static std::vector<std::string> PopupStack() {
        auto* c = Korvalde::UI::ScreenController::GetInstance();
        return c ? NamesOf(c->PopupStackForTests()) : std::vector<std::string>{};
    }
    // The back key, as the device's back button sends it, seen by the next frame.
    void Back() {
        engine::Input::PressKey(engine::KeyCode::Escape);
        Frames(1);
    }
};

}  // namespace interfacetest
