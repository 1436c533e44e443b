#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/common/Event.h"
#include "game/interface/IScreen.h"
#include "game/interface/ScreenLocator.h"
#include "game/interface/ScreenRef.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace Korvalde::UI {

// Screen navigation. The current screen owns the back key; full screens beneath it wait on the screen stack,
// popups beneath a popup on the popup stack. Opening a full screen hides the one it replaces, a popup covers what
// is current without hiding it, and a panel shows beside whatever is current. The controller's object survives
// scene loads; it can load another scene before opening a screen there, and ignores navigation until that scene
// has loaded.
class ScreenController : public engine::Component {
public:
    ScreenController() = default;
    ScreenController(const ScreenController&) = delete;

    // Full type name of the screen shown when the controller starts.
    std::string FirstScreen = "Korvalde.UI.MainMenuScreen";
    // Resource folder searched last for screen templates.
    std::string ResourcesPath = "Screens";
    // Going back with both stacks empty quits the application.
    bool ExitFromAppAtBackPressed = false;

    // Raised with the new current screen.
    static inline Event<IScreen*> CurrentScreenChanged;

    // Opens the screen of type T, in the named scene when that is not the active one. Nothing without a controller.
    template <class T>
    static void Show(const ScreenArgs& args = {}, const std::string& sceneName = {}) {
        ShowOfType(engine::TypeRegistry::Get<T>(), args, sceneName);
    }
    // Whether a screen of type T can be shown: the controller is there and some source holds one.
    template <class T>
    static bool HasScreen() {
        return HasScreenOfType(engine::TypeRegistry::Get<T>());
    }
    static bool HasScreenOfType(const engine::TypeInfo& type);
    // Finds the screen of type T and initialises it (once more when it was registered just now).
    template <class T>
    static void Init(const std::string& /*sceneName*/ = {}) {
        InitOfType(engine::TypeRegistry::Get<T>());
    }
    static void ShowOfType(const engine::TypeInfo& type, const ScreenArgs& args, const std::string& sceneName);
    static void InitOfType(const engine::TypeInfo& type);
    static void GoBack();
    static IScreen* GetCurrentScreen();
    static ScreenController* GetInstance();

    // The transition from `current` to `next`; none as current makes next current directly.
    void Show(ScreenRef current, ScreenRef next, ScreenArgs args);
    void GoBack(ScreenRef current);
    void GoToScreenAtCurrentScene(const engine::TypeInfo& type, ScreenRef current, const ScreenArgs& args);
    // Switches off every active screen that is not registered.
    void HideActiveScreens();
    void OnLevelFinishedLoading(engine::Scene& scene);

    // The stacks from bottom to top; none for a screen whose object is gone.
    std::vector<IScreen*> ScreenStackForTests() const;
    std::vector<IScreen*> PopupStackForTests() const;
    // Clears the static state: the registered controller, the pending scene switch and the event's listeners.
    static void ResetForTests();

    void Awake() override;

private:
    void Update() override;

    void OpenOfType(const engine::TypeInfo& type, const ScreenArgs& args, const std::string& sceneName);
    static void SwitchScene(const engine::TypeInfo& type, const ScreenArgs& args, const std::string& sceneName);
    void SetCurrent(const ScreenRef& screen);
    static void RaiseCurrentScreenChanged(const ScreenRef& screen);
    // Whether a screen whose show or return was deferred to the end of a hide should still appear: the navigation
    // may have moved on meanwhile, and showing it then would put two screens up at once.
    bool StillDue(const ScreenRef& screen) const;
    // Runs `step` at the end of a hide unless the controller is gone or `screen` is no longer due.
    std::function<void()> WhenStillDue(const ScreenRef& screen, std::function<void()> step);

    std::vector<ScreenRef> _screenStack;
    std::vector<ScreenRef> _popupStack;
    ScreenRef _currentScreen;
    ScreenLocator _locator;

    static inline engine::Ref<ScreenController> _instance;
    static inline std::optional<std::string> _waitForLoadedScene;
    static inline ScreenArgs _pendingArgs;
    static inline const engine::TypeInfo* _pendingType = nullptr;
};

}  // namespace Korvalde::UI
