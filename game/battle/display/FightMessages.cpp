/*
 * Shows queued messages one at a time in a single text field. Show adds to the queue and starts
 * Next when the field is idle; Next plays one message, and its completion either calls Next again
 * or switches the field off. The field's active flag therefore doubles as the busy flag. Three
 * messages queued together take 3 x 1.9 = 5.7 seconds.
 */
#include "game/battle/display/FightMessages.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(FightUI::FightMessages)

namespace FightUI {

namespace {

constexpr float kFadeInSeconds = 0.2f;
constexpr float kHoldSeconds = 1.4f;
constexpr float kFadeOutSeconds = 0.3f;

}  // namespace

void FightMessages::Init() {
    if (*_initialized) return;
    _messages->clear();
    _instance = this;
    if (TextField) {
        TextField->GetNode()->SetActive(false);
        _showTextColor = TextField->GetColor();
    }
    // Same colour with alpha 0, so the fades change only the opacity.
    engine::Color hidden = *_showTextColor;
    hidden.a = 0.0f;
    _hideTextColor = hidden;
    _initialized = true;
}

void FightMessages::OnDestroy() {
    // A later display may have registered itself already; its entry must stay.
    if (_instance.Get() == this) _instance = nullptr;
}

FightMessages* FightMessages::Initialised() {
    FightMessages* messages = _instance.Get();
    return messages && *messages->_initialized && messages->TextField ? messages : nullptr;
}

void FightMessages::Show(const std::string& message) {
    FightMessages* messages = Initialised();
    if (!messages) return;
    messages->_messages->push_back(message);
    // While the field is active a message is playing, and its completion will pick this one up.
    if (!messages->TextField->GetNode()->ActiveSelf()) messages->Next();
}

// Needs a queue that isn't empty, since it takes the front without checking; both callers make
// sure of that.
void FightMessages::Next() {
    engine::ui::Text* field = TextField.Get();
    field->SetText(_messages->front());
    _messages->pop_front();
    field->SetColor(*_hideTextColor);
    field->GetNode()->SetActive(true);
    _messageSequence->Kill();
    *_messageSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this))
                            .Append(engine::UiTweens::Tint(field, *_showTextColor, kFadeInSeconds))
                            .AppendInterval(kHoldSeconds)
                            .Append(engine::UiTweens::Tint(field, *_hideTextColor, kFadeOutSeconds))
                            .OnComplete([this] {
                                if (!_messages->empty())
                                    Next();
                                else if (TextField)
                                    TextField->GetNode()->SetActive(false);
                            });
}

void FightMessages::Clear() {
    FightMessages* messages = Initialised();
    if (!messages) return;
    messages->_messageSequence->Kill();
    messages->_messages->clear();
    // Also marks the field as idle, so the next Show starts at once.
    messages->TextField->GetNode()->SetActive(false);
}

}  // namespace FightUI
