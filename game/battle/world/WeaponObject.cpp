/*
 * Registers the WeaponObject component with the engine and defines nothing else.
 */
#include "game/battle/world/WeaponObject.h"

ENGINE_REGISTER_COMPONENT(WeaponObject)
