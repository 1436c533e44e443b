/*
 * Registers the NavStatic component with the engine; its behaviour is in the header.
 */
#include "engine/nav/NavStatic.h"

ENGINE_REGISTER_COMPONENT(engine::NavStatic)
