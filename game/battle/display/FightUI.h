#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/interface/EasyHideAnimator.h"

#include <functional>
#include <memory>
#include <string>

class Timer;
class WorldController;
namespace engine {
class Node;
}

// The in-battle display. For now only the entry points that the battle world calls; the display itself comes with
// the battle interface.
namespace FightUI {

class FightUI : public engine::Component {
public:
    // ---- set in the template ----
    engine::Ref<EasyHideAnimator> StatisticsButton;

    // Wires the display for a match; `cameraTransform` is the camera marker. Runs at every level start.
    void Init(::WorldController* worldController, engine::Node* cameraTransform);
    // Re-initialises the player's tank after a respawn.
    void PlayerReInit();
    // Fades the whole display out.
    void Hide();
    // True shows the binoculars panel in place of the top panel.
    void ShowBinoculars(bool show) { _binoculars = show; }
    bool BinocularsShown() const { return _binoculars; }

private:
    bool _binoculars = false;
};

// Flashes the screen edge on the side a hit came from.
class HitWarning {
public:
    static void ShowHitByDirection(const engine::Vector3& /*direction*/) {}
};

// The battle warning with a countdown whose end runs an action.
class WarningMessage {
public:
    static void ShowStatic(const std::string& text, float seconds, std::function<void()> action);
    // Cancels a running countdown, so its action is not called.
    static void HideStatic();

    static bool IsShown() { return _shown; }
    static const std::string& Text() { return _text; }

private:
    static inline bool _shown = false;
    static inline std::string _text;
    static inline std::shared_ptr<Timer> _countdown;
};

}  // namespace FightUI
