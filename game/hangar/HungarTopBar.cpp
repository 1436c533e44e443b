/*
 * Registers the top bar with the engine as a component.
 */
#include "game/hangar/HungarTopBar.h"

ENGINE_REGISTER_COMPONENT(HungarTopBar)
