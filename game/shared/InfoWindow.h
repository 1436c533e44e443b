#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The small window that explains a currency (silver, crystals) or a chest. One window, made on first use from
// "Prefab/InfoWindow" and reused; it scales and fades in and out on real time, so it works while game time stands
// still.
class InfoWindow : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/InfoWindow";

    InfoWindow() = default;
    InfoWindow(const InfoWindow&) = default;

    // The window that exists, if any.
    static inline engine::Ref<InfoWindow> _instantiate;

    // The body, scaled in and out.
    engine::Ref<engine::Node> Window;
    engine::Ref<engine::ui::Image> GoldIcon;
    engine::Ref<engine::ui::Image> SilverIcon;
    engine::Ref<engine::ui::Image> FreeChestIcon;
    engine::Ref<engine::ui::Image> BattleChestIcon;
    engine::Ref<engine::ui::Text> Name;
    engine::Ref<engine::ui::Text> Description;
    engine::Ref<engine::Node> Money;
    engine::Ref<engine::Node> FreeChest;
    engine::Ref<engine::Node> BattleChest;
    engine::Ref<engine::Node> SilverMoney;
    engine::Ref<engine::Node> GoldMoney;
    // The battle chest's medal count.
    engine::Ref<engine::ui::Text> MedalHave;

    // Each makes the window when none exists, then shows the topic.
    static void ShowSilverStatic();
    static void ShowGoldStatic();
    static void ShowFreeChestStatic();
    static void ShowBattleChestStatic();
    // The window in the scene, else one made from the template; hidden and registered.
    static void GenerateWindow();

    void ShowSilver();
    void ShowGold();
    void ShowFreeChest();
    void ShowBattleChest();
    void Show();
    // The close control.
    void Hide();
    // Hides every icon, the description and every content group.
    void DisableAll();

    // Shown or showing.
    bool isActive() const { return _isActive; }

    void OnDestroy() override;

private:
    static InfoWindow* Instance();
    void Animate(float to, bool deactivateAtEnd);

    engine::RunTimeState<engine::Sequence> _showSequence;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    bool _isActive = false;
};
