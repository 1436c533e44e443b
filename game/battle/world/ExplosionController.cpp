/*
 * Load just sets the flag that Loaded reports; Hide and Show accept calls without any effect.
 */
#include "game/battle/world/ExplosionController.h"

void ExplosionController::Load() {
    loaded = true;
}

void ExplosionController::Hide() {}

void ExplosionController::Show(ExplosionType, const engine::Vector3&, float, DestroybleObject::Faction, float, float,
                               DestroybleObject*, Weapon::WeaponType) {}
