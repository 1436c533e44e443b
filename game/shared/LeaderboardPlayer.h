#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/core/server/DataBaseManager.h"

#include <cstdint>

namespace engine {
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// One player row of the leaderboards and the weekly league: place, rank, name, flag and experience.
class LeaderboardPlayer : public engine::Component {
public:
    // ---- set in the template ----
    engine::Ref<engine::ui::Text> place;
    engine::Ref<engine::ui::Image> rank;
    engine::Ref<engine::ui::Text> name;
    engine::Ref<engine::ui::Image> flag;
    engine::Ref<engine::ui::Text> exp;

    // Shows the row in `fieldColor` (its own background, when it has one); a given `playerBorder` moves into the
    // row and shows.
    void Show(int32_t place, int32_t experience, const DataBaseManager::PlayerSnapshot& playerSnapshot,
              const engine::Color& fieldColor, engine::Node* playerBorder);
    // The place text only.
    void SetPlace(int32_t place);
    // Opens the other player's profile with the row's snapshot.
    void Click();

    // Opens a player's profile popup. The hangar's profile room registers itself here (a plain function pointer,
    // so it holds before any static initialiser runs); unset, a click does nothing.
    static inline void (*showProfile)(const DataBaseManager::PlayerSnapshot& player) = nullptr;

    const DataBaseManager::PlayerSnapshot& playerSnapshot() const { return *_playerSnapshot; }

private:
    engine::RunTimeState<DataBaseManager::PlayerSnapshot> _playerSnapshot;
};
