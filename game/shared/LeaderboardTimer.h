#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"

#include <optional>
#include <string>

namespace engine::ui {
class Text;
}

// The countdown to the weekly league's reset, redrawn twice a second of real time.
class LeaderboardTimer : public engine::Component {
public:
    // What the four fields show for a remaining span; a missing field is hidden, and nothing shows past the reset.
    struct Countdown {
        bool visible = false;
        std::optional<std::string> day;
        std::string hour;
        std::string min;
        std::optional<std::string> sec;
    };
    static Countdown Format(engine::text::TimeSpan remaining, bool russian);

    // ---- set in the template ----
    engine::Ref<engine::ui::Text> day;
    engine::Ref<engine::ui::Text> hour;
    engine::Ref<engine::ui::Text> min;
    engine::Ref<engine::ui::Text> sec;

    void Show(engine::text::DateTime nextReset);
    void Hide();
    void Refresh();

    engine::text::DateTime nextReset() const { return _run->nextReset; }

    void Update() override;

private:
    struct Run {
        engine::text::DateTime nextReset;
        float delayTimer = 0.0f;
    };
    engine::RunTimeState<Run> _run;
};
