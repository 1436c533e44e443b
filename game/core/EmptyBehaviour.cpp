/*
 * Registers EmptyBehaviour with the engine as a component, adding no logic.
 */
#include "game/core/EmptyBehaviour.h"

ENGINE_REGISTER_COMPONENT(EmptyBehaviour)
