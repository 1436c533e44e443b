#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/text/DateTime.h"

#include <string>

namespace engine::ui {
class Text;
}
class LeaderboardTimer;

// The weekly league's header: a description and the countdown to the reset.
class LeaderboardLeagueTop : public engine::Component {
public:
    // ---- set in the template ----
    engine::Ref<engine::ui::Text> description;
    engine::Ref<LeaderboardTimer> timer;

    void Show(engine::text::DateTime nextReset, const std::string& descriptionKey);
};
