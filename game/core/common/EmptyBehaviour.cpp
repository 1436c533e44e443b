/*
 * Registers EmptyBehaviour with the engine as a component, adding no logic.
 */
#include "game/core/common/EmptyBehaviour.h"

ENGINE_REGISTER_COMPONENT(EmptyBehaviour)
