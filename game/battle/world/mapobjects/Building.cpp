#include "game/battle/world/mapobjects/Building.h"

#include "engine/core/Log.h"
#include "game/battle/world/mapobjects/BuildingChildren.h"
#include "game/battle/world/mapobjects/BuildingPart.h"
#include "game/battle/world/vehicles/ShootingEnemy.h"

#include <string>

ENGINE_REGISTER_COMPONENT(Building)

void Building::Init() {
    _parts.clear();
    // Parts hidden with the building are parts all the same: the reset brings them back.
    for (BuildingPart* part : GetNode()->GetComponentsInChildren<BuildingPart>(true))
        _parts.emplace_back(part);
    _childTrees = ChildComponents<Tree>(*GetNode());
    _shootingEnemy = GetNode()->GetComponent<ShootingEnemy>();
    if (_shootingEnemy) _shootingEnemy->Init();
    float sum = 0.0f;
    for (const auto& part : _parts)
        sum += part->HealthKoef;
    // Shares that add up to nothing would give every part a health of NaN: such weights are refused and the
    // health is split evenly instead.
    const bool weighted = sum > 0.0f;
    if (!weighted && !_parts.empty())
        engine::Log::Error(GetNode()->Name() + ".Building: the parts' HealthKoef add up to " + std::to_string(sum));
    for (const auto& part : _parts)
        part->Init((weighted ? part->HealthKoef / sum : 1.0f / static_cast<float>(_parts.size())) * MaxHealth, this);
    for (const auto& tree : _childTrees)
        tree->Init();
    MapActiveObject::Init();
}

void Building::Hit(float damage, const engine::Vector3&, const engine::Vector3&, DestroybleObject* sender,
                   Weapon::WeaponType weaponType, bool sniperShot) {
    if (!isActive()) return;
    _health -= damage;
    for (const auto& part : _parts)
        if (part && part->isActive()) return;
    FellTrees(_childTrees, MaxHealth, sender, weaponType);
    MapActiveObject::Die(sender, weaponType, sniperShot);
}

void Building::Hide() {
    MapActiveObject::Hide();
    for (const auto& part : _parts)
        if (part) part->Hide(nullptr, Weapon::WeaponType::None);
}
