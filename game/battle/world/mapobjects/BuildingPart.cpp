/*
 * Runs one part of a building from reset to destruction. Building::Init hands each part its share
 * of the health; Hit then applies damage to the part and passes it on to the building. Die swaps
 * the normal node for the destroyed one and takes child parts down through Hide, which calls Die
 * on them in turn.
 */
#include "game/battle/world/mapobjects/BuildingPart.h"

#include "engine/core/Log.h"
#include "game/battle/match/GameController.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/mapobjects/BuildingChildren.h"
#include "game/battle/world/vehicles/ShootingEnemy.h"
#include "game/core/sound/SoundManager.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(BuildingPart)

void BuildingPart::Init(float health, Building* baseBuilding) {
    BaseBuilding = baseBuilding;
    MaxHealth = health;
    if (DestroyedObject) DestroyedObject->SetActive(false);
    if (NormalObject)
        NormalObject->SetActive(true);
    else
        engine::Log::Error(GetNode()->Name() + ".BuildingPart: Missing NormalObject");
    _childParts = ChildComponents<BuildingPart>(*GetNode());
    _childTrees = ChildComponents<Tree>(*GetNode());
    MyFaction = ForseFaction ? ForsedFaction : baseBuilding->faction();
    Type = baseBuilding->Type;
    MapActiveObject::Init();
    // The building then answers HasCollider for the part's colliders too.
    for (const auto& collider : Colliders())
        if (collider) baseBuilding->AddCollider(collider.Get());
    for (const auto& tree : _childTrees)
        tree->Init();
    _shootingEnemy = GetNode()->GetComponent<ShootingEnemy>();
    if (_shootingEnemy) _shootingEnemy->Init();
}

void BuildingPart::Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction,
                       DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) {
    if (!isActive()) return;
    // Read before the hit lowers it, so the building loses no more than the part had: 100 damage
    // on a part with 30 left costs the building 30.
    const float before = _health;
    // The part's own hit goes first, because Building::Hit dies only once it finds no active part,
    // and this one may have just fallen.
    MapActiveObject::Hit(damage, point, direction, sender, weaponType, sniperShot);
    if (BaseBuilding) BaseBuilding->Hit(std::min(damage, before), point, direction, sender, weaponType, sniperShot);
}

void BuildingPart::Die(DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) {
    _active = false;
    if (NormalObject) NormalObject->SetActive(false);
    if (DestroyedObject) DestroyedObject->SetActive(true);
    for (const auto& part : _childParts)
        if (part) part->Hide(sender, weaponType);
    FellTrees(_childTrees, MaxHealth, sender, weaponType);
    ExplosionController::Show(DestroyExplosion, center(), 0.0f, faction(), 0.0f, 0.0f, sender, weaponType);
    StopStopAnimations();
    // The building reports itself when its last part goes; a part counts on its own only when it fights for a
    // side of its own.
    if (ForseFaction) GameController::ObjectDestroyed(this, sender, weaponType, sniperShot);
    Korvalde::SoundManager::Play("explosion_building", center(), false);
}

void BuildingPart::Hide(DestroybleObject* sender, Weapon::WeaponType weaponType) {
    if (isActive()) {
        // The health left is charged to the building as the part goes down: a child with 20 left
        // takes 20 off it.
        if (_health > 0.0f && BaseBuilding)
            BaseBuilding->Hit(_health, GetNode()->Position(), engine::Vec3::Zero, sender, weaponType, false);
        Die(sender, weaponType, false);
    }
    // Die has just switched the destroyed node on; a part that is hidden leaves no wreck, even if
    // it was destroyed earlier.
    if (DestroyedObject) DestroyedObject->SetActive(false);
}
