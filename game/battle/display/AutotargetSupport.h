#pragma once

#include "engine/core/Component.h"

class AutoTargetController;
class TankCameraControll;

namespace FightUI {

// Hands out the target brackets and health bars of the battle display every frame.
class AutotargetSupport : public engine::Component {
public:
    AutotargetSupport() = default;
    AutotargetSupport(const AutotargetSupport&) = default;

    void Init(::AutoTargetController* autoTargetController, TankCameraControll* cameraControll);
};

}  // namespace FightUI
