/*
 * Fills one shared message box with the caller's texts and actions and opens it. The static Show
 * calls end in ShowWindow on the shared instance, which GenerateWindow finds in the scene or
 * creates from the template when there is none. Since the same window serves each message,
 * ShowWindow has to replace the texts, labels and listeners of the previous one before opening.
 */
#include "game/interface/PopupWindow.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/sound/SoundManager.h"
#include "game/interface/AnimatedButton.h"

#include <string_view>

ENGINE_REGISTER_COMPONENT(PopupWindow)

void PopupWindow::Show(const std::string& title, const std::string& message, int32_t buttons,
                       std::function<void()> confirmAction, std::function<void()> rejectAction) {
    // Empty labels make ShowWindow fall back to the localised defaults.
    Show(title, message, std::string(), std::string(), buttons, std::move(confirmAction), std::move(rejectAction));
}

void PopupWindow::Show(const std::string& title, const std::string& message, const std::string& confirmText,
                       const std::string& rejectText, int32_t buttons, std::function<void()> confirmAction,
                       std::function<void()> rejectAction) {
    if (!instance) GenerateWindow();
    if (instance)
        instance->ShowWindow(title, message, confirmText, rejectText, buttons, std::move(confirmAction),
                             std::move(rejectAction));
}

void PopupWindow::HideStatic() {
    if (instance) instance->Hide();
}

void PopupWindow::GenerateWindow() {
    // A popup already present is preferred to a new copy; if the template yields none either,
    // instance stays empty and the static Show does nothing.
    instance.Reset(engine::FindObjectOfType<PopupWindow>(true));
    if (!instance)
        if (engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName))
            instance.Reset(copy->GetComponentInChildren<PopupWindow>(true));
    if (instance) instance->BasePopup::Init(false);
}

void PopupWindow::ShowWindow(const std::string& title, const std::string& message, const std::string& confirmText,
                             const std::string& rejectText, int32_t buttons, std::function<void()> confirmAction,
                             std::function<void()> rejectAction) {
    if (HeadText) HeadText->SetText(title);
    if (Message) Message->SetText(message);
    // One button leaves just confirm; 2 or more brings reject back after a one-button message.
    if (RejectButton) RejectButton->GetNode()->SetActive(buttons > 1);

    // The listeners hold a Ref instead of a bare this, so a click after the popup is gone does
    // nothing.
    const engine::Ref<PopupWindow> self(this);
    auto hide = [self] {
        if (self) self->Hide();
    };
    if (ConfirmButton) {
        // Without this the actions of the previous message would run again on the same click.
        ConfirmButton->OnClick.RemoveAllListeners();
        ConfirmButton->OnClick.AddListener(confirmAction ? std::move(confirmAction) : hide);
    }
    if (RejectButton) {
        RejectButton->OnClick.RemoveAllListeners();
        RejectButton->OnClick.AddListener(rejectAction ? std::move(rejectAction) : hide);
    }
    if (ConfirmButtonText)
        ConfirmButtonText->SetText(confirmText.empty() ? engine::text::ToUpper(Localizator::s("ok")) : confirmText);
    if (RejectButtonText)
        RejectButtonText->SetText(rejectText.empty() ? engine::text::ToUpper(Localizator::s("cancel")) : rejectText);

    Show();

    // One click sound per click: a button that plays none of its own gets the popup's, after the action.
    for (AnimatedButton* button : {ConfirmButton.Get(), RejectButton.Get()})
        if (button && !button->PlaySoundClick) button->OnClick.AddListener([] { Korvalde::SoundManager::PlayClick(); });
    Korvalde::SoundManager::Play(std::string_view("WarningWindowShow"), false);
}

void PopupWindow::Hide() {
    BasePopup::Hide(nullptr);
    _isActive = false;
}

void PopupWindow::Show() {
    BasePopup::Show();
    _isActive = true;
}

void PopupWindow::OnDestroy() {
    BasePopup::OnDestroy();
    // Another PopupWindow going away must leave the shared one registered.
    if (instance.Get() == this) instance.Reset();
}
