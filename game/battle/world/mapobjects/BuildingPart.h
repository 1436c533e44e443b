#pragma once

#include "engine/core/Node.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/mapobjects/Tree.h"
#include "game/battle/world/vehicles/ShootingEnemy.h"

#include <vector>

class Building;

// One part of a building. Its hits count against the building; destroying it takes its child parts down with it.
class BuildingPart : public MapActiveObject {
public:
    float HealthKoef = 1.0f;
    engine::Ref<engine::Node> NormalObject;
    engine::Ref<engine::Node> DestroyedObject;
    // A part with a forced side fights for that side and its destruction counts on its own.
    bool ForseFaction = false;
    Faction ForsedFaction = Faction::Enemy;
    engine::Ref<Building> BaseBuilding;

    using MapActiveObject::Init;
    void Init(float health, Building* baseBuilding);
    void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction, DestroybleObject* sender,
             Weapon::WeaponType weaponType, bool sniperShot) override;
    void Die(DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) override;
    using MapActiveObject::Hide;
    // Goes down with its parent part.
    void Hide(DestroybleObject* sender, Weapon::WeaponType weaponType);

private:
    std::vector<engine::Ref<BuildingPart>> _childParts;
    std::vector<engine::Ref<Tree>> _childTrees;
    engine::Ref<ShootingEnemy> _shootingEnemy;
};
