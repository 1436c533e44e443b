#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <memory>

class Timer;

// The top panel of the battle display: the match clock and the battle-start banner.
class TopPanel : public engine::Component {
public:
    // Starts (or restarts) the match clock on game time; `onEnd` runs when it runs out.
    static void StartTimer(float seconds, std::function<void()> onEnd);
    // Seconds left on the running clock, 0 when none runs.
    static float TimeLeft();
    static void ShowBattleStart();
    // Fades the clock out (the result takes the screen).
    static void HideTimer();
};
