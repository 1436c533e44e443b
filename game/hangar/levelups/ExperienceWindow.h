#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/SFloat.h"
#include "game/hangar/levelups/LevelUpWindow.h"

#include <functional>
#include <vector>

// The hangar's experience panel. At every hangar entry it shows the experience gained since the last one: stars
// fly into the bar, the bar fills, and every level reached raises the level and opens the level-up window, which
// pays the level's reward. The first entry of a run settles pending levels silently. The stored experience is
// always the player's true experience within the level, also while a level-up window is open, so leaving the game
// at any moment loses nothing.
class ExperienceWindow : public engine::Component {
public:
    ExperienceWindow() = default;
    ExperienceWindow(const ExperienceWindow&) = default;

    // The panel has settled levels once in this run.
    static inline bool _initialized = false;
    // The in-level experience the bar showed at the end of the last display of this run.
    static inline float _lastExp = 0.0f;

    // Called once when the panel hides, then cleared.
    engine::RunTimeState<std::function<void()>> OnHide;
    engine::Ref<engine::ui::Text> ExpCount;
    engine::Ref<engine::ui::Image> LevelFill;
    engine::Ref<engine::ui::Text> LevelText;
    engine::Ref<engine::ui::Text> HeadText;
    // The stars that fly into the bar.
    std::vector<engine::Ref<engine::Node>> Stars;
    engine::Ref<LevelUpWindow> levelUpWindow;

    // At every hangar entry.
    void Init();
    // One display step; also what runs when a level-up window has hidden.
    void ShowCounter();
    // Hides the panel, then calls and clears OnHide.
    void Hide();
    // Completes and stops the running display.
    void StopShow();
    bool isActive() const { return _active; }

    float ExpToLevel() const { return _expToLevel; }
    float DeltaExp() const { return _deltaExp.Value(); }

    // A new run of the program: the next Init settles silently again.
    static void ResetForTests();

private:
    void ShowLevel();
    void LevelUp(float part);
    void Finish();
    void SetBar(float share);
    engine::Sequence StarFlight(float target);
    void OpenLevelUpWindow();

    float _expToLevel = 0.0f;
    SFloat _deltaExp;
    engine::RunTimeState<engine::Sequence> _currentSequence;
    engine::RunTimeState<engine::Sequence> _starWaveSequence;
    bool _active = true;
    bool _isLevelUpped = false;
    engine::Color _expBarFillBaseColor = engine::Color::White();
};
