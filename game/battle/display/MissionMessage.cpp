/*
 * Puts static calls in front of one shared message widget. Show and the callback setters go
 * through Message, which creates the widget from its template if there is none yet. Hide, IsShown,
 * Text and Clear use an existing widget and never create one. Become registers the component and
 * leaves its message hidden, whether it is reached from Awake or from Message.
 */
#include "game/battle/display/MissionMessage.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "game/battle/display/FightUI.h"
#include "game/interface/TutorialMessage.h"

ENGINE_REGISTER_COMPONENT(FightUI::MissionMessage)

namespace FightUI {

namespace {

constexpr const char* kTemplate = "Prefab/Game/FightUI/MissionMessage";

}  // namespace

void MissionMessage::Awake() {
    // The first component to wake is registered; later ones leave it in place.
    if (!instance) Become();
}

void MissionMessage::OnDestroy() {
    // Only the registered component clears the reference, so destroying another one does not cut
    // off the shared message.
    if (instance.Get() == this) instance = nullptr;
}

void MissionMessage::Become() {
    // Registration comes before the check, so a component without a message widget still counts as
    // the instance; Message then returns null and the static calls do nothing.
    instance = this;
    if (!tutorialMessage) return;
    // A callback handed to a hide runs at once, not after the slide.
    tutorialMessage->Init(false);
    tutorialMessage->DetectIfScreenOnCanvas();
    tutorialMessage->InstantHide();
}

TutorialMessage* MissionMessage::Message() {
    if (!instance) {
        engine::Node* node = engine::Resources::Get().Instantiate(kTemplate, FightUI::MainTransform());
        auto* created = node ? node->GetComponentInChildren<MissionMessage>(true) : nullptr;
        // Awake may have registered the component during Instantiate. The second test of instance
        // then skips Become, which would otherwise set up the message twice.
        if (created && !instance) created->Become();
    }
    return instance ? instance->tutorialMessage.Get() : nullptr;
}

void MissionMessage::Show(const std::string& text, const std::string& secondText, float hideTimer) {
    if (TutorialMessage* message = Message()) message->Show(text, secondText, hideTimer);
}

void MissionMessage::Hide() {
    // A message that is not shown is left alone, so a needless Hide does not start another hide.
    if (TutorialMessage* message = instance ? instance->tutorialMessage.Get() : nullptr)
        if (message->IsShown()) message->Hide();
}

// Creates the message if needed, so a callback can be set before the first Show. Each of the four
// setters works this way.
void MissionMessage::OnShow(std::function<void()> callback) {
    if (TutorialMessage* message = Message()) message->OnShow(std::move(callback));
}

void MissionMessage::OnHide(std::function<void()> callback) {
    if (TutorialMessage* message = Message()) message->OnHide(std::move(callback));
}

void MissionMessage::OnStartShow(std::function<void()> callback) {
    if (TutorialMessage* message = Message()) message->OnStartShow = std::move(callback);
}

void MissionMessage::OnStartHide(std::function<void()> callback) {
    if (TutorialMessage* message = Message()) message->OnStartHide = std::move(callback);
}

bool MissionMessage::IsShown() {
    const TutorialMessage* message = instance ? instance->tutorialMessage.Get() : nullptr;
    return message && message->IsShown();
}

const std::string& MissionMessage::Text() {
    // Static, because the function returns a reference that must stay valid after the call when
    // there is no message.
    static const std::string none;
    const TutorialMessage* message = instance ? instance->tutorialMessage.Get() : nullptr;
    return message ? message->Text() : none;
}

// Empties all four callbacks, so that those of one user of the shared message do not run for the
// next. The text and the visibility are not touched.
void MissionMessage::Clear() {
    TutorialMessage* message = instance ? instance->tutorialMessage.Get() : nullptr;
    if (!message) return;
    message->OnShow(nullptr);
    message->OnHide(nullptr);
    message->OnStartShow = nullptr;
    message->OnStartHide = nullptr;
}

}  // namespace FightUI
