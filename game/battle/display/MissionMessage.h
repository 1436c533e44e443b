#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

class TutorialMessage;

namespace FightUI {

// The message box of the mission texts at a battle's start, in the style of the tutorial messages. Created on first
// use under the display's parent; every static operation makes sure it exists.
class MissionMessage : public engine::Component {
public:
    MissionMessage() = default;
    MissionMessage(const MissionMessage&) = default;

    // ---- set in the template ----
    engine::Ref<TutorialMessage> tutorialMessage;

    static inline engine::Ref<MissionMessage> instance;

    // With a hide timer above 0 the box hides after that many seconds of real time.
    static void Show(const std::string& text, const std::string& secondText, float hideTimer);
    // The box's close control: slides it out, then runs the hide callback.
    static void Hide();

    // The callbacks of the box's animator, each replacing the one before.
    static void OnShow(std::function<void()> callback);
    static void OnHide(std::function<void()> callback);
    static void OnStartShow(std::function<void()> callback);
    static void OnStartHide(std::function<void()> callback);

    // True from a show until the next hide; false without a box.
    static bool IsShown();
    // The main text shown last; empty without a box.
    static const std::string& Text();
    // Drops the callbacks without running them: what they reach goes with the match.
    static void Clear();

    void Awake() override;
    void OnDestroy() override;

private:
    // The live box, created from its template when there is none.
    static TutorialMessage* Message();
    void Become();
};

}  // namespace FightUI
