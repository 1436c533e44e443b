#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <functional>

class ElementAnimator;
class GameController;
namespace engine {
class Node;
namespace ui {
class Text;
}
}  // namespace engine

// The in-battle pause menu: continue, restart, leave for the hangar, or the graphics quality window. It does not
// stop game time: the battle goes on behind it. Its show and hide animator sits beside it on the same object (the
// static Hide leaves no room for the animator's own parameterless Hide in one class).
class PauseWindow : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/Game/Windows/PauseWindow";

    // ---- set in the template ----
    engine::Ref<ElementAnimator> animator;
    engine::Ref<engine::ui::Text> HeadTextl;
    // Debug aids, switched off when the window is made.
    engine::Ref<engine::Node> TestObject;
    engine::Ref<engine::ui::Text> testBotParams;

    static inline engine::Ref<PauseWindow> instance;
    static inline engine::Ref<GameController> gameController;

    // Creates the window if needed, remembers the controller and shows it.
    static void Show(GameController* gameController);
    // True while the window exists and is shown.
    static bool IsActive();
    // Hides through the animator, without a callback.
    static void Hide();

    // ---- bound to the buttons ----
    void Play();
    void Retry();
    void Home();
    void ShowQuality();
    // The quality window's close: the pause window shows again.
    void ShowWindow();
    void TestLose() {}
    void TestWon() {}
    void TestExp(float /*exp*/) {}

    // Through the animator.
    void Hide(std::function<void()> onHideCallback);

    void Awake() override;
    void OnDestroy() override;

private:
    static PauseWindow* FindOrCreate();

    // Home leaves once: a second press before the hangar loads would write the medals twice.
    engine::RunTimeState<bool> _leaving;
};
