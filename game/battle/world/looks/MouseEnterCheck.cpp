/*
 * Registers the pointer listener, whose handlers are defined inline in its class.
 */
#include "game/battle/world/looks/MouseEnterCheck.h"

ENGINE_REGISTER_COMPONENT(MouseEnterCheck)
