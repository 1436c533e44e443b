/*
 * Registers the MouseEnterCheck component with the engine and defines nothing else.
 */
#include "game/battle/world/MouseEnterCheck.h"

ENGINE_REGISTER_COMPONENT(MouseEnterCheck)
