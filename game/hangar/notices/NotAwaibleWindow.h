#pragma once

#include "engine/core/Ref.h"
#include "game/hangar/notices/NoticeWindow.h"

// The not-available notice of a hangar button whose feature is not in this version.
class NotAwaibleWindow : public NoticeWindow {
public:
    static constexpr const char* TemplateName = "Prefab/Hungar/NotAwaibleWindow";

    NotAwaibleWindow() = default;
    NotAwaibleWindow(const NotAwaibleWindow&) = default;

    static void Show();
    static void GenerateWindow();
    // The close control.
    void Hide();

    static NotAwaibleWindow* Instance() { return _instance.Get(); }

    void OnDestroy() override;

private:
    static inline engine::Ref<NotAwaibleWindow> _instance;
};
