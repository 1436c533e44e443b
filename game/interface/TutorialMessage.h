#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/interface/ElementAnimator.h"

#include <memory>
#include <string>

class Timer;
namespace engine::ui {
class Text;
}

// The tutorials' message box: a main text and a second text on an element that slides in and out.
class TutorialMessage : public ElementAnimator {
public:
    engine::Ref<engine::ui::Text> MessageText;
    engine::Ref<engine::ui::Text> SecondText;

    // Shows the texts; with a hide timer above 0 the box hides by itself after that many seconds of real time.
    // A new show cancels the pending hide of the previous one.
    void Show(const std::string& text, const std::string& secondText, float hideTimer);
    using ElementAnimator::Show;
    void Hide() override;
    using ElementAnimator::Hide;

    const std::string& Text() const { return *_text; }
    const std::string& Second() const { return *_secondText; }

    void OnDestroy() override;

private:
    void StopHideTimer();

    engine::RunTimeState<std::string> _text;
    engine::RunTimeState<std::string> _secondText;
    engine::RunTimeState<std::shared_ptr<Timer>> hideTimer;
};
