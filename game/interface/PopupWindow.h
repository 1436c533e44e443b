#pragma once

#include "engine/core/Ref.h"
#include "game/interface/BasePopup.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine::ui {
class Text;
}

class AnimatedButton;

// The game's message box: a title, a message and one or two buttons over a blurred backdrop. One popup, made on
// first use in the scene that needs it, reached through the static operations.
class PopupWindow : public BasePopup {
public:
    static constexpr const char* TemplateName = "Prefab/PopupWindow";

    static inline engine::Ref<PopupWindow> instance;

    engine::Ref<engine::ui::Text> HeadText;
    engine::Ref<engine::ui::Text> Message;
    engine::Ref<AnimatedButton> ConfirmButton;
    // Shown only with two buttons.
    engine::Ref<AnimatedButton> RejectButton;
    engine::Ref<engine::ui::Text> ConfirmButtonText;
    engine::Ref<engine::ui::Text> RejectButtonText;

    // `buttons` above 1 adds the reject button. An action that is none closes the popup; a caller's own confirm
    // action takes over closing it (with HideStatic). The labels are the capitalised "ok" and "cancel".
    static void Show(const std::string& title, const std::string& message, int32_t buttons,
                     std::function<void()> confirmAction, std::function<void()> rejectAction);
    // The same with the caller's labels, used as they are; an empty label takes the default one.
    static void Show(const std::string& title, const std::string& message, const std::string& confirmText,
                     const std::string& rejectText, int32_t buttons, std::function<void()> confirmAction,
                     std::function<void()> rejectAction);
    // Hides the popup when one was made.
    static void HideStatic();

    using BasePopup::Hide;
    using BasePopup::Init;
    // The buttons' default action: hides the popup.
    void Hide();
    void Show() override;
    void Init() { BasePopup::Init(false); }

    bool isActive() const { return _isActive; }

    void OnDestroy() override;

private:
    static void GenerateWindow();
    void ShowWindow(const std::string& title, const std::string& message, const std::string& confirmText,
                    const std::string& rejectText, int32_t buttons, std::function<void()> confirmAction,
                    std::function<void()> rejectAction);

    bool _isActive = false;
};
