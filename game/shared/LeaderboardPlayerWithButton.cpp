/*
 * Adds an action button to the player row. Show lets the base class fill the row, then stores the
 * action, which OnButtonClick calls with the snapshot the base class kept.
 */
#include "game/shared/LeaderboardPlayerWithButton.h"

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/interface/AnimatedButton.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(LeaderboardPlayerWithButton)

void LeaderboardPlayerWithButton::Show(int32_t placeNumber, int32_t experience,
                                       const DataBaseManager::PlayerSnapshot& playerSnapshot,
                                       const engine::Color& fieldColor, engine::Node* playerBorder,
                                       ButtonAction buttonAction, const std::string& text) {
    LeaderboardPlayer::Show(placeNumber, experience, playerSnapshot, fieldColor, playerBorder);
    // Tested before the move below, which leaves the parameter in an unspecified state; a row
    // without an action hides its button.
    if (button) button->GetNode()->SetActive(static_cast<bool>(buttonAction));
    *_buttonAction = std::move(buttonAction);
    if (buttonText) buttonText->SetText(text);
}

void LeaderboardPlayerWithButton::OnButtonClick() {
    if (*_buttonAction) (*_buttonAction)(playerSnapshot());
}
