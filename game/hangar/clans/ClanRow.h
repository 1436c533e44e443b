#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/hangar/clans/ClanWindow.h"

#include <cstdint>
#include <functional>

namespace engine::ui {
class Text;
}

// One clan of the clan list: place, name, members out of the most a clan takes, and score; a tap chooses it.
class ClanRow : public engine::Component {
public:
    ClanRow() = default;
    ClanRow(const ClanRow&);

    using OnClick = std::function<void(const ClanWindow::ClanSnapshot&)>;

    engine::Ref<engine::ui::Text> place;
    engine::Ref<engine::ui::Text> name;
    engine::Ref<engine::ui::Text> members;
    engine::Ref<engine::ui::Text> exp;

    // A given `border` moves into the row and shows.
    void Show(int32_t placeNumber, int32_t experience, const ClanWindow::ClanSnapshot& clan, const engine::Color& color,
              engine::Node* border, OnClick onClick);
    // Bound to the row.
    void Click();
    void SetPlace(int32_t placeNumber);

    const ClanWindow::ClanSnapshot& clanSnapshot() const { return _run->clanSnapshot; }

private:
    struct Run {
        OnClick onClick;
        ClanWindow::ClanSnapshot clanSnapshot;
    };
    engine::RunTimeState<Run> _run;
};
