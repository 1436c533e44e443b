/*
 * Plays one column of battle rewards as a chain of tweens. Show must come first: it hides the rows
 * without a reward, shrinks and empties the others and stores the figures. StartAnimation then
 * builds one sequence from those figures, with the optional bonus step at its end, and keeps it so
 * that a restart or the object's destruction can kill it.
 */
#include "game/battle/display/GameWonRewardField.h"

#include "engine/anim/Animator.h"
#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"

#include <string>

ENGINE_REGISTER_COMPONENT(GameWonRewardField)

namespace {

void PrepareRow(engine::Node* row, engine::ui::Text* text, int32_t value) {
    if (!row) return;
    // StartAnimation reads this active flag back through Shown, so a row with nothing to pay takes
    // no time in the sequence.
    row->SetActive(value > 0);
    row->SetLocalScale({0.0f, 0.0f, 0.0f});
    if (text) text->SetText("");
}

bool Shown(const engine::Ref<engine::Node>& row) {
    return row && row->ActiveSelf();
}

}  // namespace

void GameWonRewardField::Show(int32_t money, int32_t crystal, int32_t experience, bool bonus, float bonusValue,
                              int32_t bonusMoney, int32_t bonusCrystal, int32_t bonusExperience) {
    PrepareRow(RewardMoney.Get(), RewardMoneyText.Get(), money);
    PrepareRow(RewardCrystal.Get(), RewardCrystalText.Get(), crystal);
    PrepareRow(RewardExp.Get(), RewardExpText.Get(), experience);
    if (BonusText) BonusText->SetText("X " + engine::text::FormatNumber(bonusValue, "##.##"));
    _money = money;
    _crystal = crystal;
    _experience = experience;
    _bonus = bonus;
    _bonusMoney = bonusMoney;
    _bonusCrystal = bonusCrystal;
    _bonusExperience = bonusExperience;
}

void GameWonRewardField::StartAnimation() {
    _sequence->Kill();
    const engine::Ref<engine::Object> owner(this);
    // Counts a text from one figure to another. The text is held by reference and checked at each
    // step, as it may be gone before the tween ends.
    auto count = [owner](engine::ui::Text* text, int32_t from, int32_t to, float duration) {
        engine::Ref<engine::ui::Text> target(text);
        return engine::Tweens::To<float>(
            owner, [from] { return static_cast<float>(from); },
            [target](float value) {
                if (engine::ui::Text* t = target.Get()) t->SetText(engine::text::FormatNumber(value, "F0"));
            },
            static_cast<float>(to), duration);
    };
    engine::Sequence sequence = engine::Tweens::NewSequence(owner);
    struct Row {
        engine::Ref<engine::Node> node;
        engine::Ref<engine::ui::Text> text;
        int32_t value;
        int32_t bonusValue;
    };
    const Row rows[] = {{RewardMoney, RewardMoneyText, *_money, *_bonusMoney},
                        {RewardCrystal, RewardCrystalText, *_crystal, *_bonusCrystal},
                        {RewardExp, RewardExpText, *_experience, *_bonusExperience}};
    // Rows play one after another, growing first and counting second. With the default times three
    // rows take 3 * (0.1 + 0.5) = 1.8 seconds.
    for (const Row& row : rows) {
        if (!Shown(row.node)) continue;
        sequence.Append(engine::NodeTweens::Scale(row.node.Get(), 1.0f, moneyShowTime));
        sequence.Append(count(row.text.Get(), 0, row.value, moneyCounterTime));
    }
    if (*_bonus) {
        engine::Ref<engine::Animator> animator = BonusAnimator;
        sequence.AppendInterval(0.1f);
        sequence.AppendCallback([animator] {
            engine::Animator* a = animator.Get();
            if (!a) return;
            a->GetNode()->SetActive(true);
            a->Play(BonusState);
        });
        sequence.AppendInterval(0.2f);
        bool first = true;
        for (const Row& row : rows) {
            if (!Shown(row.node)) continue;
            // `bonusValue` is the total after the bonus, not the increase: 150 with a bonus of 25
            // counts from 150 to 175.
            engine::Tween tween = count(row.text.Get(), row.value, row.bonusValue, moneyCounterTime);
            // The first row is appended and the others join it, so the bonus counts up in all
            // shown rows at once.
            if (first)
                sequence.Append(tween);
            else
                sequence.Join(tween);
            first = false;
        }
    }
    // The result window sets the time scale to 0, where a sequence on scaled time would stand
    // still.
    sequence.SetUpdateMode(engine::UpdateMode::RealTime);
    _sequence = sequence;
}

void GameWonRewardField::OnDestroy() {
    _sequence->Kill();
}
