#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/core/server/DataBaseManager.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class IElementAnimator;
class NameTextField;

// Another player's profile, from the server's snapshot of that player: a popup of its own, made on first use.
class PlayerInfoPopup : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/PlayerInfoPopup";

    PlayerInfoPopup() = default;
    PlayerInfoPopup(const PlayerInfoPopup&);

    engine::Ref<engine::ui::Image> playerFlag;
    engine::Ref<NameTextField> playerName;
    engine::Ref<engine::ui::Image> rankIcon;
    engine::Ref<engine::ui::Text> rankName;
    engine::Ref<engine::ui::Image> tankIcon;
    engine::Ref<engine::ui::Text> tankName;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> expText;
    engine::Ref<engine::ui::Text> expLeft;
    engine::Ref<engine::ui::Image> expFill;
    engine::Ref<engine::ui::Text> fights;
    engine::Ref<engine::ui::Text> deaths;
    engine::Ref<engine::ui::Text> kills;
    engine::Ref<engine::ui::Text> wins;
    engine::Ref<engine::ui::Text> accus;
    engine::Ref<engine::ui::Text> effecs;

    // Makes the popup if needed and shows the player.
    static void ShowStatic(const DataBaseManager::PlayerSnapshot& player);
    void Show(const DataBaseManager::PlayerSnapshot& player);
    // The close button.
    void Hide();

    static PlayerInfoPopup* Instance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    IElementAnimator* Animator();

    engine::Ref<engine::Component> _animator;
    engine::RunTimeState<bool> _animatorReady;
    static inline engine::Ref<PlayerInfoPopup> instance;
};
