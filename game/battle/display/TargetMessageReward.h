#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/display/TargetMessageRewardField.h"
#include "game/core/player/Price.h"

#include <vector>

namespace engine::ui {
class Text;
}

namespace FightUI {

// The floating "destroyed" label with the reward over a destroyed object: it rises, fades in, holds and fades out.
class TargetMessageReward : public engine::Component {
public:
    // ---- set in the template ----
    engine::Ref<engine::ui::Text> HeadText;
    std::vector<TargetMessageRewardField> Fields;

    static constexpr float RiseTo = 0.5f;
    static constexpr float RiseTime = 2.0f;

    void Init();
    void Show(const engine::Vector3& worldPosition, const std::vector<Price>& rewards);
    // The label's scale for a distance from the player's tank.
    static float ScaleFor(float distance);

    bool Shown() const { return _run->shown; }
    const engine::Vector3& WorldPosition() const { return _run->worldPosition; }

private:
    void FixedUpdate() override;
    void SetAlpha(float alpha);

    struct Run {
        bool initialized = false;
        bool shown = false;
        engine::Vector3 worldPosition{0.0f, 0.0f, 0.0f};
        engine::Color showColor = engine::Color::White();
        engine::Sequence sequence;
    };
    engine::RunTimeState<Run> _run;
};

}  // namespace FightUI
