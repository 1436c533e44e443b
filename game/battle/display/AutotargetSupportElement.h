#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"

#include <vector>

class MapActiveObject;
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace FightUI {

class AutotargetSupport;
class FightUI;

// The target bracket over a tank in the aiming cone: corner pieces that fly in and the distance in metres, smaller
// the farther the tank is.
class AutotargetSupportElement : public engine::Component {
public:
    static constexpr float MAXSIZE = 1.0f;
    static constexpr float MINSIZE = 0.4f;
    static constexpr float MAXDISTANCE = 1000.0f;
    static constexpr float SHOW_SPEED = 1.0f;
    static constexpr engine::Vector2 SHOW_POSITION{0.0f, 0.0f};
    static constexpr engine::Vector2 HIDE_POSITION{-30.0f, 30.0f};

    AutotargetSupportElement() = default;
    AutotargetSupportElement(const AutotargetSupportElement&) = default;

    // ---- set in the template ----
    engine::Ref<engine::ui::Text> Distance;
    // The corner pieces; each flies in along its own frame, so one pair of positions serves every corner.
    std::vector<engine::Ref<engine::ui::Image>> Cursors;
    engine::Color EnemyColor{1.0f, 0.25f, 0.2f, 1.0f};
    engine::Color FriendColor{0.3f, 1.0f, 0.35f, 1.0f};

    bool Active = false;

    void Init(AutotargetSupport* owner, FightUI* fightUi);
    void Show(MapActiveObject* target);
    // Follows the target on the display; only while shown.
    void Refresh();
    void Hide();
    void InstantHide();
    void SetFactionColor(DestroybleObject::Faction faction);

    MapActiveObject* Target() const { return _target->Get(); }

private:
    void StopSequence();

    // Shared by every bracket: the support that owns the pool and the display that projects.
    static inline engine::Ref<AutotargetSupport> _owner;
    static inline engine::Ref<FightUI> _fightUI;

    engine::RunTimeState<engine::Ref<engine::ui::RectTransform>> _myTransform;
    engine::RunTimeState<engine::Ref<MapActiveObject>> _target;
    engine::RunTimeState<engine::Sequence> _showSequence;
    engine::RunTimeState<bool> _prepared;
    engine::Color _showColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _hideColor{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Color _showTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _hideTextColor{1.0f, 1.0f, 1.0f, 0.0f};
};

}  // namespace FightUI
