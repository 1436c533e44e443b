/*
 * Decides which screen is shown and what the back key returns to. Requests come in through static
 * calls, go to the one registered controller and end in Show, which treats full screens, popups
 * and panels differently. _currentScreen receives the back key, _screenStack holds the full
 * screens beneath it and _popupStack the popups beneath it; GoBack empties the popups first. A
 * request for another scene first hides a current screen, then stores its type and arguments and
 * waits; OnLevelFinishedLoading completes it, and navigation is ignored meanwhile.
 */
#include "game/interface/ScreenController.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/interface/AbstractScreen.h"

namespace Korvalde::UI {

// ---- static entry points ----

ScreenController* ScreenController::GetInstance() {
    // A registered controller that is being destroyed yields null; the search below is for calls
    // made while none is registered.
    if (ScreenController* registered = _instance.Get()) return registered->IsDestroyed() ? nullptr : registered;
    for (ScreenController* controller : engine::FindObjectsOfType<ScreenController>())
        if (!controller->IsDestroyed()) {
            _instance.Reset(controller);
            return controller;
        }
    return nullptr;
}

void ScreenController::ShowOfType(const engine::TypeInfo& type, const ScreenArgs& args, const std::string& sceneName) {
    if (ScreenController* controller = GetInstance()) controller->OpenOfType(type, args, sceneName);
}

bool ScreenController::HasScreenOfType(const engine::TypeInfo& type) {
    ScreenController* controller = GetInstance();
    return controller && controller->_locator.Holds(type);
}

void ScreenController::InitOfType(const engine::TypeInfo& type) {
    ScreenController* controller = GetInstance();
    if (!controller) return;
    if (IScreen* screen = controller->_locator.FindScreenOfType(type)) screen->Init();
}

void ScreenController::GoBack() {
    if (ScreenController* controller = GetInstance()) controller->GoBack(controller->_currentScreen);
}

IScreen* ScreenController::GetCurrentScreen() {
    ScreenController* controller = GetInstance();
    return controller ? controller->_currentScreen.Get() : nullptr;
}

void ScreenController::ResetForTests() {
    // These members are static and outlive a controller, so one test's state would reach the next.
    _instance.Reset();
    _waitForLoadedScene.reset();
    _pendingArgs.clear();
    _pendingType = nullptr;
    CurrentScreenChanged.RemoveAllListeners();
}

// ---- lifecycle ----

void ScreenController::Awake() {
    if (ScreenController* registered = _instance.Get();
        registered && registered != this && !registered->IsDestroyed()) {
        // A second controller removes itself and must return here, before it takes over _instance
        // or adds a scene listener.
        engine::Destroy(this);
        return;
    }
    _instance.Reset(this);
    engine::KeepAcrossLoads(GetNode());
    _locator = ScreenLocator(ResourcesPath);
    engine::SceneManager::Get().AddSceneLoadedListener(*this,
                                                       [this](engine::Scene& scene) { OnLevelFinishedLoading(scene); });
    HideActiveScreens();

    IScreen* first = nullptr;
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find(FirstScreen))
        first = _locator.FindScreenOfType(*type);
    else
        engine::Log::Error("Unable to find screen " + FirstScreen);
    // With an empty current screen nothing goes on the stacks, so back on the first screen reaches
    // the exit branch of GoBack.
    if (first)
        Show(ScreenRef(), ScreenRef(first), {});
    else
        engine::Log::Error("Unable to find first screen!");
}

void ScreenController::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && _currentScreen.IsSet()) _currentScreen.OnBackPressed();
}

// ---- navigation ----

void ScreenController::OpenOfType(const engine::TypeInfo& type, const ScreenArgs& args, const std::string& sceneName) {
    if (_waitForLoadedScene || _currentScreen.IsOfType(type.type)) return;
    if (sceneName.empty() || sceneName == engine::SceneManager::ActiveSceneName()) {
        GoToScreenAtCurrentScene(type, _currentScreen, args);
        return;
    }
    // The hide may end after the caller's arguments are gone, hence the copies; type is kept by
    // reference, here and in _pendingType, so it must outlive the scene load.
    auto switchScene = [&type, args, sceneName] { SwitchScene(type, args, sceneName); };
    if (!_currentScreen.IsSet()) {
        // Nothing to hide first.
        switchScene();
    } else if (_currentScreen.IsPopupFamily()) {
        if (_screenStack.empty()) return;
        // The scene switch hangs on the full screen beneath the popup; the popup itself gets no
        // callback, so the load starts once.
        _screenStack.back().Hide(switchScene);
        _currentScreen.Hide(nullptr);
    } else {
        _currentScreen.Hide(switchScene);
    }
}

void ScreenController::SwitchScene(const engine::TypeInfo& type, const ScreenArgs& args, const std::string& sceneName) {
    // The request has to be stored before the load starts, since OnLevelFinishedLoading reads it.
    _waitForLoadedScene = sceneName;
    _pendingArgs = args;
    _pendingType = &type;
    // An unknown scene never loads (the engine has logged it); waiting for it would lock the navigation for good.
    if (!engine::SceneManager::LoadSceneAsync(sceneName)) _waitForLoadedScene.reset();
}

void ScreenController::GoToScreenAtCurrentScene(const engine::TypeInfo& type, ScreenRef current,
                                                const ScreenArgs& args) {
    Show(current, ScreenRef(_locator.FindScreenOfType(type)), args);
}

// By value: `current` is often the controller's own current screen, which the transition replaces.
void ScreenController::Show(ScreenRef current, ScreenRef next, ScreenArgs args) {
    if (_waitForLoadedScene || !next.Get() || next == _currentScreen) return;
    if (!current.IsSet()) {
        SetCurrent(next);
        next.Show(args);
        RaiseCurrentScreenChanged(next);
        return;
    }
    auto showNext = WhenStillDue(next, [next, args] { next.Show(args); });
    // Panels stay off both stacks: this branch returns before any push, and so does the one for a
    // next panel below.
    if (current.IsPanel()) {
        if (next.IsPanel()) {
            next.Show(args);
        } else if (next.IsPopup()) {
            SetCurrent(next);
            next.Show(args);
            RaiseCurrentScreenChanged(next);
        }
        return;
    }
    // A panel opened from another screen doesn't become current, so GoBack passes it by.
    if (next.IsPanel()) {
        next.Show(args);
        return;
    }
    if (current.IsPopup()) {
        if (next.IsPopup()) {
            _popupStack.push_back(current);
            SetCurrent(next);
            next.Show(args);
            RaiseCurrentScreenChanged(next);
        } else if (_screenStack.empty()) {
            // The popup was the first screen: the full screen goes beneath it.
            _screenStack.push_back(next);
            next.Show(args);
        } else {
            // The popup stays on top; the full screen it covers makes way for the new one.
            ScreenRef covered = _screenStack.back();
            // With A on the stack and P the only popup, opening B gives the stack A, B while P
            // stays current; back then closes P onto B, and back again returns to A.
            _screenStack.push_back(next);
            covered.Hide(showNext);
        }
        return;
    }
    _screenStack.push_back(current);
    SetCurrent(next);
    if (next.IsPopup()) {
        next.Show(args);
        RaiseCurrentScreenChanged(next);
    } else {
        // Listeners hear of the new full screen before the old one starts to hide, and so before
        // the new one is shown.
        RaiseCurrentScreenChanged(next);
        current.Hide(showNext);
    }
}

// Takes a copy, as SetCurrent overwrites _currentScreen before the old screen is hidden.
void ScreenController::GoBack(ScreenRef current) {
    if (_waitForLoadedScene) return;
    ScreenRef previous;
    if (!_popupStack.empty()) {
        previous = _popupStack.back();
        _popupStack.pop_back();
        SetCurrent(previous);
        current.Hide(nullptr);
    } else if (!_screenStack.empty()) {
        previous = _screenStack.back();
        _screenStack.pop_back();
        // Has to come before the hide, since StillDue compares against _currentScreen.
        SetCurrent(previous);
        // Closing a popup uncovers a screen that was not hidden for it, so no Return is due; a
        // full screen had hidden the previous one, which returns once this hide ends.
        if (current.IsPopup())
            current.Hide(nullptr);
        else
            current.Hide(WhenStillDue(previous, [previous] { previous.Return(); }));
    } else {
        if (ExitFromAppAtBackPressed) engine::Application::Quit();
        return;
    }
    RaiseCurrentScreenChanged(previous);
}

void ScreenController::HideActiveScreens() {
    for (AbstractScreen* screen : engine::FindObjectsOfType<AbstractScreen>())
        if (!_locator.HasScreenInList(screen)) screen->GetNode()->SetActive(false);
}

void ScreenController::OnLevelFinishedLoading(engine::Scene& scene) {
    // The stacks are dropped on each scene load, awaited or not, since back must not lead to
    // screens of the old scene.
    _screenStack.clear();
    _popupStack.clear();
    _locator.ResetCreated();
    // A current screen that went with the old scene would take the back key and the next navigation to nowhere.
    if (_currentScreen.IsGone()) _currentScreen = ScreenRef();
    if (!_waitForLoadedScene || scene.Name() != *_waitForLoadedScene) return;
    HideActiveScreens();
    // Show does nothing while a scene is awaited, so the wait has to end first.
    _waitForLoadedScene.reset();
    if (_pendingType) Show(ScreenRef(), ScreenRef(_locator.FindScreenOfType(*_pendingType)), _pendingArgs);
}

// ---- helpers ----

void ScreenController::SetCurrent(const ScreenRef& screen) {
    _currentScreen = screen;
}

void ScreenController::RaiseCurrentScreenChanged(const ScreenRef& screen) {
    CurrentScreenChanged.Invoke(screen.Get());
}

// The second case is the one where Show swaps the full screen under a popup: the new screen is on
// top of the stack but not current.
bool ScreenController::StillDue(const ScreenRef& screen) const {
    if (screen == _currentScreen) return true;
    return _currentScreen.IsPopup() && !_screenStack.empty() && _screenStack.back() == screen;
}

// If navigation moves on during a hide, the step is dropped, so an outdated screen doesn't appear;
// the same happens when the controller is gone by then.
std::function<void()> ScreenController::WhenStillDue(const ScreenRef& screen, std::function<void()> step) {
    engine::Ref<ScreenController> self(this);
    return [self, screen, step = std::move(step)] {
        if (ScreenController* controller = self.Get(); controller && controller->StillDue(screen)) step();
    };
}

std::vector<IScreen*> ScreenController::ScreenStackForTests() const {
    std::vector<IScreen*> out;
    for (const ScreenRef& s : _screenStack)
        out.push_back(s.Get());
    return out;
}

std::vector<IScreen*> ScreenController::PopupStackForTests() const {
    std::vector<IScreen*> out;
    for (const ScreenRef& s : _popupStack)
        out.push_back(s.Get());
    return out;
}

}  // namespace Korvalde::UI
