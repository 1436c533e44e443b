/*
 * Registers the MachineCameraPoint component with the engine and defines nothing else.
 */
#include "game/battle/world/MachineCameraPoint.h"

ENGINE_REGISTER_COMPONENT(MachineCameraPoint)
