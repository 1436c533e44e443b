#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string_view>

// The single-window pattern the game's other windows follow: one instance, taken from the loaded scenes or made
// from a template on first use, cleared when it is destroyed.
class StaticWindow : public engine::Component {
public:
    // The template made when no window is loaded; callers with a window of their own name pass theirs.
    static constexpr std::string_view TemplateName = "Prefab/StaticWindow";

    static inline engine::Ref<StaticWindow> instance;

    // Makes the window when there is none.
    static void CheckInstance(std::string_view templateName = TemplateName);
    static void GenerateWindow(std::string_view templateName = TemplateName);
    // Switches the window's object off; nothing without a window.
    static void Hide();

    void Awake() override { instance.Reset(this); }
    void OnDestroy() override;
};
