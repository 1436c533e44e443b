/*
 * Registers the waypoint container, which is pure data read by others.
 */
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"

ENGINE_REGISTER_COMPONENT(Tavro_AIWaypointsContainer)
