#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <cstdint>

namespace engine {
class Animator;
class Node;
namespace ui {
class Text;
}
}  // namespace engine

// One reward column of the result window: its silver, crystal and experience rows grow in and count up, then,
// in a mission with a bonus factor, count on to the values after the bonus.
class GameWonRewardField : public engine::Component {
public:
    // ---- set in the template ----
    float moneyShowTime = 0.1f;
    float moneyCounterTime = 0.5f;
    engine::Ref<engine::Node> RewardMoney;
    engine::Ref<engine::Node> RewardCrystal;
    engine::Ref<engine::Node> RewardExp;
    engine::Ref<engine::ui::Text> RewardMoneyText;
    engine::Ref<engine::ui::Text> RewardCrystalText;
    engine::Ref<engine::ui::Text> RewardExpText;
    engine::Ref<engine::Animator> BonusAnimator;
    engine::Ref<engine::ui::Text> BonusText;

    static constexpr const char* BonusState = "GameWonRewardFieldMissionRewardBonus";

    // Prepares the rows (a row shows only for a value above 0, grown from nothing and empty) and the bonus text.
    void Show(int32_t money, int32_t crystal, int32_t experience, bool bonus, float bonusValue, int32_t bonusMoney,
              int32_t bonusCrystal, int32_t bonusExperience);
    // Plays the rows in on real time, replacing a running animation.
    void StartAnimation();

    int32_t money() const { return *_money; }
    int32_t crystal() const { return *_crystal; }
    int32_t experience() const { return *_experience; }
    int32_t bonusMoney() const { return *_bonusMoney; }
    int32_t bonusCrystal() const { return *_bonusCrystal; }
    int32_t bonusExperience() const { return *_bonusExperience; }
    bool bonus() const { return *_bonus; }
    bool Animating() const { return _sequence->IsActive(); }

    void OnDestroy() override;

private:
    engine::RunTimeState<engine::Sequence> _sequence;
    engine::RunTimeState<int32_t> _money;
    engine::RunTimeState<int32_t> _crystal;
    engine::RunTimeState<int32_t> _experience;
    engine::RunTimeState<int32_t> _bonusMoney;
    engine::RunTimeState<int32_t> _bonusCrystal;
    engine::RunTimeState<int32_t> _bonusExperience;
    engine::RunTimeState<bool> _bonus;
};
