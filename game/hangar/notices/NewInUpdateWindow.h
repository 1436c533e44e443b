#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/hangar/notices/NoticeWindow.h"

// The what's-new notice: the news of this version, shown once per version to a player past the hangar tutorial.
class NewInUpdateWindow : public NoticeWindow {
public:
    static constexpr const char* TemplateName = "Prefab/Hungar/NewInUpdateWindow";
    // Plain preference entry: the version whose news were last offered.
    static constexpr const char* ShownVersionKey = "NewInUpdate";

    NewInUpdateWindow() = default;
    NewInUpdateWindow(const NewInUpdateWindow&) = default;

    engine::Ref<engine::ui::Text> Title;
    engine::Ref<engine::ui::Text> Message;

    // Shows the news when the tutorial is done and they were not offered yet; marks them offered in every case.
    static void Show();
    static void GenerateWindow();
    // The close control.
    void Hide();

    static NewInUpdateWindow* Instance() { return _instance.Get(); }

    void OnDestroy() override;

private:
    static inline engine::Ref<NewInUpdateWindow> _instance;
};
