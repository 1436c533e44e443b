#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// A side's total row of the scoreboard window in a team battle.
class DeathmatchStatisticsTeamElement : public engine::Component {
public:
    // ---- set in the template ----
    engine::Ref<engine::ui::Image> teamMarker;
    engine::Ref<engine::ui::Text> teamScore;

    void Show(const std::string& score, const engine::Color& teamColor);
};
