/*
 * Registers the Tavro_AIWaypointsContainer component with the engine and defines nothing else.
 */
#include "game/battle/world/Tavro_AIWaypointsContainer.h"

ENGINE_REGISTER_COMPONENT(Tavro_AIWaypointsContainer)
