/*
 * Registers the camera marker component, which holds data and no logic.
 */
#include "game/battle/world/tank/MachineCameraPoint.h"

ENGINE_REGISTER_COMPONENT(MachineCameraPoint)
