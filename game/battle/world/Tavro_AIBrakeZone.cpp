/*
 * Registers the Tavro_AIBrakeZone component with the engine and defines nothing else.
 */
#include "game/battle/world/Tavro_AIBrakeZone.h"

ENGINE_REGISTER_COMPONENT(Tavro_AIBrakeZone)
