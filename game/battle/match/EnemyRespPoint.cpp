/*
 * Registers EnemyRespPoint with the engine; the component has no behaviour here.
 */
#include "game/battle/match/EnemyRespPoint.h"

ENGINE_REGISTER_COMPONENT(EnemyRespPoint)
