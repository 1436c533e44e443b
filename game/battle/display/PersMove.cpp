#include "game/battle/display/PersMove.h"

ENGINE_REGISTER_COMPONENT(PersMove)
