#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/world/MapActiveObject.h"

#include <vector>

// The battle scene's root component. For now only the lists and references that the battle world reads; the scene
// set-up and the match start come with the match.
class WorldController : public engine::Component {
public:
    // The battle scene's ground colliders.
    static inline std::vector<engine::Ref<engine::Collider>> Ground;
    // What the player's side attacks, and what the opposing side attacks.
    static inline std::vector<engine::Ref<MapActiveObject>> PlayerTargets;
    static inline std::vector<engine::Ref<MapActiveObject>> EnemyTargets;
    // What explosions and the EMS visit: trees at their node positions, the rest at their centres.
    static inline std::vector<engine::Ref<DestroybleObject>> TreeList;
    static inline std::vector<engine::Ref<MapActiveObject>> BuildingsList;
    static inline std::vector<engine::Ref<MapActiveObject>> BuildingsPartsList;
    static inline std::vector<engine::Ref<MapActiveObject>> VehiclesList;
    // The bot tanks.
    static inline std::vector<engine::Ref<MapActiveObject>> TankDuelistMapActiveList;
    static inline engine::Ref<MapActiveObject> PlayerMachine;
    static inline engine::Ref<engine::Light> WorldLight;
    static inline engine::Ref<FightUI::FightUI> FightUi;

    static bool IsGroundCollider(const engine::Collider* collider);
};
