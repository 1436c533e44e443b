#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/hangar/clans/ClanWindow.h"

#include <optional>

namespace engine::ui {
class Text;
}

// The name and score of the clan whose members are shown.
class ClanNameField : public engine::Component {
public:
    ClanNameField() = default;
    ClanNameField(const ClanNameField&);

    engine::Ref<engine::ui::Text> name;
    engine::Ref<engine::ui::Text> score;

    // No clan: an empty name and a score of 0.
    void Show(const std::optional<ClanWindow::ClanSnapshot>& clan);
    void Hide();
};
