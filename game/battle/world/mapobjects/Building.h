#pragma once

#include "game/battle/world/mapobjects/BuildingPart.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/mapobjects/Tree.h"
#include "game/battle/world/vehicles/ShootingEnemy.h"

#include <vector>

// A building whose health is split over its parts; it dies, and is reported once, when its last part is gone.
class Building : public MapActiveObject {
public:
    void Init() override;
    void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction, DestroybleObject* sender,
             Weapon::WeaponType weaponType, bool sniperShot) override;
    void Hide() override;

    const std::vector<engine::Ref<BuildingPart>>& Parts() const { return _parts; }

private:
    std::vector<engine::Ref<BuildingPart>> _parts;
    std::vector<engine::Ref<Tree>> _childTrees;
    engine::Ref<ShootingEnemy> _shootingEnemy;
};
