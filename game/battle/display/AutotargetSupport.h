#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/display/AutotargetSupportElement.h"
#include "game/battle/display/AutotargetSupportLocked.h"
#include "game/battle/display/EnemyHealthBar.h"

#include <vector>

class AutoTargetController;
class MapActiveObject;
class TankCameraControll;
namespace engine::ui {
class Image;
}

namespace FightUI {

// Hands out the target brackets and health bars of the battle display every frame: a bracket and a plate for every
// tank in the aiming cone that the player sees (a friend also when hidden), a plate for every other tank seen ahead.
// Markers come from two fixed pools; a target that finds its pool empty goes without until one is free again.
class AutotargetSupport : public engine::Component {
public:
    AutotargetSupport() = default;
    AutotargetSupport(const AutotargetSupport&) = default;

    // ---- set in the template ----
    // The free brackets.
    std::vector<engine::Ref<AutotargetSupportElement>> TargetElements;
    engine::Ref<AutotargetSupportLocked> TargetLocker;
    // The free plates.
    std::vector<engine::Ref<EnemyHealthBar>> HealthBars;
    engine::Ref<engine::ui::Image> Skull;

    void Init(::AutoTargetController* autoTargetController, TankCameraControll* cameraControll);

    bool Initialized() const { return *_initialized; }
    // The marker bound to the target, or none.
    AutotargetSupportElement* BracketOf(const MapActiveObject* target) const;
    EnemyHealthBar* HealthBarOf(const MapActiveObject* target) const;

    // A marker in use, by the target it was bound to. The key only identifies the target (it may be gone by now);
    // the binding's order is the order the targets were bound in.
    template <class Marker>
    struct Binding {
        const MapActiveObject* target = nullptr;
        engine::Ref<Marker> marker;
    };

private:
    void Update() override;
    // Gives the target a bracket (and a plate) when it has none and the pool has one, then refreshes it.
    void MarkBracket(MapActiveObject* target, std::vector<const MapActiveObject*>& staleBrackets);
    void MarkHealthBar(MapActiveObject* target, std::vector<const MapActiveObject*>& staleBars);

    engine::RunTimeState<engine::Ref<::AutoTargetController>> _autoTargetController;
    engine::RunTimeState<engine::Ref<TankCameraControll>> _cameraControll;
    engine::RunTimeState<std::vector<Binding<AutotargetSupportElement>>> _activeTargetElements;
    engine::RunTimeState<std::vector<Binding<EnemyHealthBar>>> _activeEnemyHealthBars;
    engine::RunTimeState<bool> _initialized;
};

}  // namespace FightUI
