/*
 * Registers the brake zone, a component that holds only data.
 */
#include "game/battle/world/vehicles/Tavro_AIBrakeZone.h"

ENGINE_REGISTER_COMPONENT(Tavro_AIBrakeZone)
