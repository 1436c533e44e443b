#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/shared/NameTextField.h"

#include <cstdint>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// One participant's row of the scoreboard window.
class DeathmatchStatisticsElement : public engine::Component {
public:
    // ---- set in the template ----
    engine::Ref<engine::ui::Text> Place;
    engine::Ref<engine::ui::Text> Score;
    engine::Ref<engine::ui::Text> Kills;
    engine::Ref<engine::ui::Text> Deaths;
    engine::Ref<NameTextField> Name;
    engine::Ref<engine::ui::Image> TeamMarker;
    engine::Ref<engine::ui::Image> RankIcon;
    engine::Ref<engine::ui::Image> Flag;

    // A fully transparent black colour hides the team marker.
    void Show(int32_t place, const DeathmatchStatistics::StatParams& stat, const engine::Color& teamColor);
    // The row of a participant that has not joined yet.
    void ShowWaiting(int32_t place);
};
