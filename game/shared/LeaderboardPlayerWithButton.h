#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interface/AnimatedButton.h"
#include "game/shared/LeaderboardPlayer.h"

#include <functional>
#include <string>

// A player row with a button of its own (the clan screen's member rows), shown only when it has an action.
class LeaderboardPlayerWithButton : public LeaderboardPlayer {
public:
    using ButtonAction = std::function<void(const DataBaseManager::PlayerSnapshot&)>;

    // ---- set in the template ----
    engine::Ref<engine::ui::Text> buttonText;
    engine::Ref<AnimatedButton> button;

    void Show(int32_t place, int32_t experience, const DataBaseManager::PlayerSnapshot& playerSnapshot,
              const engine::Color& fieldColor, engine::Node* playerBorder, ButtonAction buttonAction,
              const std::string& text);
    void OnButtonClick();

private:
    engine::RunTimeState<ButtonAction> _buttonAction;
};
