#include "game/hangar/shops/ShopWindow.h"

ENGINE_REGISTER_COMPONENT(ShopWindow)
