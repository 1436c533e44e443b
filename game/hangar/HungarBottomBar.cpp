/*
 * Registers the bottom bar with the engine as a component.
 */
#include "game/hangar/HungarBottomBar.h"

ENGINE_REGISTER_COMPONENT(HungarBottomBar)
