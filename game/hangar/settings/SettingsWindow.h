#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"

#include <memory>

namespace engine {
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class IElementAnimator;

// The hangar's settings window: sound and music switches, the language switch, the graphics quality window, the
// studio's other games and the version. It keeps nothing of its own: the switches are the sound manager's levels
// and the language is the localisation's setting.
class SettingsWindow : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/Hungar/SettingsWindow";

    SettingsWindow() = default;
    SettingsWindow(const SettingsWindow&);

    std::shared_ptr<const engine::Sprite> SoundOn;
    std::shared_ptr<const engine::Sprite> SoundOff;
    engine::Color ColorOn = engine::Color::White();
    engine::Color ColorOff = engine::Color::White();
    engine::Ref<engine::ui::Image> SoundIcon;
    engine::Ref<engine::ui::Image> MusicIcon;
    engine::Ref<engine::ui::Text> LangText;
    engine::Ref<engine::ui::Text> VersionText;
    // Switched off when the window is made, never on.
    engine::Ref<engine::Node> TestObject;
    std::shared_ptr<const engine::Texture> NotyficationIcon;

    // Makes the window if needed, draws it and shows it.
    static void Show();
    // Hides it through its animator, or switches it off without one.
    static void Hide();

    void Back();
    void Sound();
    void Music();
    void Lang();
    void MoreGames();
    void ShowQuality();

    // Buttons of test builds; they do nothing.
    void ActiveteCheat() {}
    void AddMoney() {}
    void AddPremium() {}
    void TimeForward() {}
    void TimeForwardMin() {}
    void AddMedals() {}
    void ResetAndQuit() {}
    void AddLevel() {}
    void Notification20sec() {}
    void PremFor10min() {}
    void PremFor20sec() {}
    void ResetPremTutor() {}

    static SettingsWindow* Instance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void Draw();
    void DrawSwitch(engine::ui::Image* icon, float level) const;
    void DrawLanguage();
    IElementAnimator* Animator();

    engine::Ref<engine::Component> _animator;
    static inline engine::Ref<SettingsWindow> instance;
};
