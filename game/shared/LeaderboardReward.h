#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// A zone header of the weekly league: the league the zone leads to and the prizes it pays.
class LeaderboardReward : public engine::Component {
public:
    // ---- set in the template ----
    engine::Ref<engine::ui::Text> leagueText;
    engine::Ref<engine::ui::Image> leagueIcon;
    engine::Ref<engine::ui::Text> coinsCount;
    engine::Ref<engine::ui::Image> coinsIcon;
    engine::Ref<engine::ui::Text> diamondCount;
    engine::Ref<engine::ui::Image> diamondIcon;

    // A league below 0 is no move; only the first item shown goes without "+ ".
    void Show(int32_t league, int32_t coins, int32_t crystals);
    void Hide();
};
