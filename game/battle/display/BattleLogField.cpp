/*
 * Fills one row, moves it behind its siblings and starts a timer that hides it again. Show, Hide
 * and OnDestroy all stop the earlier timer first, so a delay left from old content cannot cut new
 * content short.
 */
#include "game/battle/display/BattleLogField.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Timer.h"
#include "game/interface/TextFieldSize.h"

ENGINE_REGISTER_COMPONENT(BattleLogField)

void BattleLogField::Show(const std::string& rightText, std::shared_ptr<const engine::Sprite> icon,
                          const std::string& leftText, float hideDelay) {
    StopHideTimer();
    if (RightText) {
        RightText->text(rightText);
        RightText->GetNode()->SetActive(!rightText.empty());
    }
    if (Icon) {
        // The null test has to come before the move below, which leaves the pointer empty.
        Icon->GetNode()->SetActive(icon != nullptr);
        Icon->SetSprite(std::move(icon));
    }
    if (LeftText) {
        LeftText->SetText(leftText);
        LeftText->GetNode()->SetActive(!leftText.empty());
    }
    engine::Node* node = GetNode();
    node->SetAsLastSibling();
    node->SetActive(true);
    // The callback holds a checked reference instead of a bare this, so a row that is already gone
    // is skipped.
    engine::Ref<BattleLogField> self(this);
    *hideTimer = Timer::StartTimer(
        hideDelay,
        [self] {
            if (self) self->Hide();
        },
        true);
}

void BattleLogField::Hide() {
    StopHideTimer();
    GetNode()->SetActive(false);
}

void BattleLogField::OnDestroy() {
    StopHideTimer();
}

void BattleLogField::StopHideTimer() {
    Timer::Stop(*hideTimer);
    hideTimer->reset();
}
