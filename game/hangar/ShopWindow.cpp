/*
 * Registers ShopWindow with the engine as a component.
 */
#include "game/hangar/ShopWindow.h"

ENGINE_REGISTER_COMPONENT(ShopWindow)
