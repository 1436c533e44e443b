#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/core/tables/TankStat.h"
#include "game/core/tables/Technology.h"
#include "game/interface/BasePopup.h"

#include <cstdint>
#include <memory>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class TechnoInfoStars;
class Timer;

// The popup of an installed level: the stat it raises counts up from the old value to the new one over two
// seconds, and the level's star lights up.
class TechnoEquipedPopup : public engine::Component {
public:
    engine::Ref<engine::ui::Image> TankPartIcon;
    engine::Ref<engine::Node> UpArrow;
    engine::Ref<engine::ui::Text> StatName;
    engine::Ref<engine::ui::Text> StatValue;
    engine::Ref<engine::ui::Text> StatDelta;
    engine::Ref<engine::Node> StatDeltaAnimation;
    engine::Ref<TechnoInfoStars> Stars;

    static constexpr float CountUpSeconds = 2.0f;

    // `level` is the new installed level count.
    void Show(const Technology& technology, int32_t level);
    void Hide();

    // The stat each technology kind raises.
    static TankStat::StatType StatOf(Technology::Type type);

    // The two bar values of the count-up, as fractions of the stat's scale.
    float OldValue() const { return *oldValue; }
    float NewValue() const { return *newValue; }

    void OnDestroy() override;

private:
    void Init();
    void StartCountUp();

    engine::Ref<BasePopup> popup;
    engine::RunTimeState<bool> initialized;
    engine::RunTimeState<float> oldValue;
    engine::RunTimeState<float> newValue;
    engine::RunTimeState<std::shared_ptr<Timer>> countUp;
};
