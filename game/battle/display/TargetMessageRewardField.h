#pragma once

#include "engine/core/Ref.h"
#include "game/core/player/PlayerInfo.h"

namespace engine {
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace FightUI {

// One currency of a floating reward label: its icon, its amount and the object that holds both.
struct TargetMessageRewardField {
    PlayerInfo::Param Param = PlayerInfo::Param::Money;
    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Text> Text;
    engine::Ref<engine::Node> Object;
};

}  // namespace FightUI
