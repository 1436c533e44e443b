/*
 * Start switches off the whole object, not just this component.
 */
#include "game/services/report/FPSDebug.h"

#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(FPSDebug)

void FPSDebug::Start() {
    GetNode()->SetActive(false);
}
