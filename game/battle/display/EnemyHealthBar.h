#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"

#include <array>
#include <cstddef>

class MapActiveObject;
class NameTextField;
namespace engine::ui {
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace FightUI {

class AutotargetSupport;
class FightUI;

// The floating plate over a tank: health bar, pilot name, clan and country flag, and the skull over the tank that
// last destroyed the player.
class EnemyHealthBar : public engine::Component {
public:
    static constexpr float SHOW_SPEED = 1.0f;
    static constexpr float MAXSIZE = 1.0f;
    static constexpr float MINSIZE = 0.4f;
    static constexpr float MAXDISTANCE = 1000.0f;
    // Names come from other players through the server: longer ones are cut (in UTF-16 units, never inside a
    // character) so that a plate stays a plate.
    static constexpr size_t MaxNameLength = 24;
    static constexpr size_t MaxClanNameLength = 20;

    EnemyHealthBar() = default;
    EnemyHealthBar(const EnemyHealthBar&) = default;

    // ---- set in the template ----
    engine::Ref<engine::ui::Image> Bar;
    engine::Ref<engine::ui::Image> Flag;
    engine::Ref<engine::ui::Text> Name;
    engine::Ref<engine::ui::Text> ClanName;
    engine::Ref<NameTextField> NameText;
    engine::Color EnemyColor{1.0f, 0.25f, 0.2f, 1.0f};
    engine::Color FriendColor{0.3f, 1.0f, 0.35f, 1.0f};

    bool Active = false;

    void Init(AutotargetSupport* owner, FightUI* fightUi);
    // `skull` is the support's skull for the tank that last destroyed the player, else none.
    void Show(MapActiveObject* target, engine::ui::Image* skull);
    void Refresh();
    void Hide();
    void InstantHide();
    void SetFactionColor(DestroybleObject::Faction faction);

    MapActiveObject* Target() const { return _target->Get(); }
    // The skull sits on this plate.
    bool HoldsSkull() const;

private:
    void LateUpdate() override;
    void StopSequence();
    // What fades in the plate's colour.
    std::array<engine::ui::Graphic*, 3> BarAndTexts() const;
    // The highest screen pixel of what the plate shows (its bar, name, clan line and flag).
    float ContentTop() const;
    // Puts the skull back where it waits, hidden; only while this plate still holds it (another plate may have
    // taken it since).
    void ReleaseSkull();

    static inline engine::Ref<AutotargetSupport> _owner;
    static inline engine::Ref<FightUI> _fightUI;

    engine::RunTimeState<engine::Ref<engine::ui::RectTransform>> _myTransform;
    engine::RunTimeState<engine::Ref<MapActiveObject>> _target;
    engine::RunTimeState<engine::Ref<engine::ui::Image>> _skull;
    engine::RunTimeState<engine::Sequence> _showSequence;
    engine::RunTimeState<bool> _prepared;
    engine::Color _showColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _hideColor{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Color _showColorFlag{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _hideColorFlag{1.0f, 1.0f, 1.0f, 0.0f};
};

}  // namespace FightUI
