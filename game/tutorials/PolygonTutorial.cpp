#include "game/tutorials/PolygonTutorial.h"

ENGINE_REGISTER_COMPONENT(PolygonTutorial)
