/*
 * Adds MoveSpeed to the material's offset on each fixed step; without a material, Awake disables
 * the component.
 */
#include "game/battle/world/looks/MaterialOffsetMove.h"

ENGINE_REGISTER_COMPONENT(MaterialOffsetMove)

void MaterialOffsetMove::Awake() {
    if (!Material) SetEnabled(false);
}

void MaterialOffsetMove::FixedUpdate() {
    if (Material) Material->SetMainTextureOffset(Material->MainTextureOffset() + MoveSpeed);
}
