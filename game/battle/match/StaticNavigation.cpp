#include "game/battle/match/StaticNavigation.h"

#include "engine/core/Node.h"
#include "game/battle/match/EnemyRespPoint.h"

ENGINE_REGISTER_COMPONENT(StaticNavigation)
