/*
 * Registers the weapon mount as an engine component; its data needs no code.
 */
#include "game/battle/world/weapons/WeaponObject.h"

ENGINE_REGISTER_COMPONENT(WeaponObject)
