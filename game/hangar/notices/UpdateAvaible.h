#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/hangar/notices/NoticeWindow.h"

// The update notice: a newer version of the game exists. Locked, it leaves the player only the way to the store
// page; otherwise the player may continue.
class UpdateAvaible : public NoticeWindow {
public:
    static constexpr const char* TemplateName = "Prefab/Hungar/UpdateAvaible";

    UpdateAvaible() = default;
    UpdateAvaible(const UpdateAvaible&) = default;

    engine::Ref<engine::ui::Text> message;
    engine::Ref<engine::Node> continueButton;

    // Makes the notice when none exists and shows it.
    static void ShowStatic(bool locked);
    static void GenerateWindow();

    // The store button: the game's page in the device's application store.
    void ToMarket();
    // The continue button.
    void Hide();

    // The notice on show, or none.
    static UpdateAvaible* Instance() { return instance.Get(); }
    bool Locked() const { return locked; }

    void OnDestroy() override;

private:
    static inline engine::Ref<UpdateAvaible> instance;
    bool locked = false;
};
