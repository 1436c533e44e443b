#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/hangar/clans/ClanWindow.h"

#include <optional>

namespace engine::ui {
class Text;
}

class AnimatedButton;

// The one button under a clan's members: join a clan with room, leave the player's own, or disband it when the
// player owns it.
class ClanJoinField : public engine::Component {
public:
    ClanJoinField() = default;
    ClanJoinField(const ClanJoinField&);

    engine::Ref<AnimatedButton> button;
    engine::Ref<engine::ui::Text> buttonText;

    void ShowJoin(const ClanWindow::ClanSnapshot& clan);
    void ShowLeave(const std::optional<ClanWindow::ClanSnapshot>& clan);
    void Hide();
    void Join();
    // A member leaves at once; the owner is asked first, since the owner leaving disbands the clan.
    void Leave();

    const std::optional<ClanWindow::ClanSnapshot>& clanSnapshot() const { return *_clanSnapshot; }

    static void JoinClanRequest(const ClanWindow::ClanSnapshot& clan, engine::Ref<ClanJoinField> field);
    static void LeaveClanRequest();
    // `joined` is the clan the join was asked for, taken when the field that asked is gone.
    static void JoinClanHandler(engine::Ref<ClanJoinField> field, const ClanWindow::ClanSnapshot& joined,
                                const DataBaseManager::Rows& rows);
    static void LeaveClanHandler(const DataBaseManager::Rows& rows);

private:
    void SetButton(void (ClanJoinField::*action)(), bool interactable, const std::string& text);

    engine::RunTimeState<std::optional<ClanWindow::ClanSnapshot>> _clanSnapshot;
};
