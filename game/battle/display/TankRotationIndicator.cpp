/*
 * On each Update, turns the hull picture by the negated local angles of the followed turret node,
 * once Init has supplied that node.
 */
#include "game/battle/display/TankRotationIndicator.h"

#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(TankRotationIndicator)

void TankRotationIndicator::Init(engine::Node* tankHead) {
    _targetHead->Reset(tankHead);
    _initialized = true;
    ElementAnimator::Init(false);
    InstantHide();
}

void TankRotationIndicator::Update() {
    if (!*_initialized || !TankBody || !*_targetHead) return;
    TankBody->SetLocalEulerAngles(-(*_targetHead)->LocalEulerAngles());
}
