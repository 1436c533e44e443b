/*
 * Shows two texts on an animated element and can hide it after a delay. Showing texts, hiding and
 * destruction each stop the pending timer first, so an old timer does not close a newer message.
 */
#include "game/interface/TutorialMessage.h"

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/core/common/Timer.h"

ENGINE_REGISTER_COMPONENT(TutorialMessage)

void TutorialMessage::Show(const std::string& text, const std::string& secondText, float hideTimer_) {
    StopHideTimer();
    *_text = text;
    *_secondText = secondText;
    if (!MessageText) MessageText = GetNode()->GetComponentInChildren<engine::ui::Text>(true);
    if (MessageText) MessageText->SetText(text);
    if (SecondText && !secondText.empty()) SecondText->SetText(secondText);
    ElementAnimator::Show();
    if (hideTimer_ > 0.0f) {
        // The callback holds a reference and tests it, since the box may be gone when the timer
        // fires.
        engine::Ref<TutorialMessage> self(this);
        *hideTimer = Timer::StartTimer(
            hideTimer_,
            [self] {
                if (self) self->Hide();
            },
            true);
    }
}

void TutorialMessage::Hide() {
    StopHideTimer();
    ElementAnimator::Hide(nullptr);
}

void TutorialMessage::OnDestroy() {
    StopHideTimer();
}

void TutorialMessage::StopHideTimer() {
    if (*hideTimer) (*hideTimer)->Stop();
    hideTimer->reset();
}
