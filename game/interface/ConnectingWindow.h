#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine::ui {
class Text;
}

class IElementAnimator;

// A popup with one message line, shown while something is under way. One window, made on first use in the scene
// that needs it.
class ConnectingWindow : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/ConnectingWindow";

    static inline engine::Ref<ConnectingWindow> instance;

    engine::Ref<engine::ui::Text> Message;

    static void Show(const std::string& message);
    // Nothing when no window was made.
    static void Hide();

    void OnDestroy() override;

private:
    static void GenerateWindow();
    IElementAnimator* Animator() const;

    engine::Ref<engine::Component> animator;
};
