/*
 * Registers the SuperButton panel as a component with the engine.
 */
#include "game/interface/SuperButton.h"

ENGINE_REGISTER_COMPONENT(Korvalde::UI::SuperButton)
