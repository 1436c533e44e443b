#pragma once

#include <functional>
#include <memory>
#include <string>

class Timer;

namespace FightUI {

// The message box of the mission texts at a battle's start. For now it keeps its texts and runs its show and hide
// callbacks; the box on screen comes with the battle interface.
class MissionMessage {
public:
    // Runs the show callback; with a hide timer above 0 the message hides after that many seconds of real time.
    static void Show(const std::string& text, const std::string& secondText, float hideTimer);
    // Runs the hide callback when the message is shown.
    static void Hide();

    static void OnShow(std::function<void()> callback) { _onShow = std::move(callback); }
    static void OnHide(std::function<void()> callback) { _onHide = std::move(callback); }

    static bool IsShown() { return _shown; }
    static const std::string& Text() { return _text; }
    static const std::string& SecondText() { return _secondText; }

    // Forgets the texts and callbacks without running them: the box goes with its battle scene.
    static void Clear();

private:
    static inline std::function<void()> _onShow;
    static inline std::function<void()> _onHide;
    static inline bool _shown = false;
    static inline std::string _text;
    static inline std::string _secondText;
    static inline std::shared_ptr<Timer> _hideTimer;
};

}  // namespace FightUI
