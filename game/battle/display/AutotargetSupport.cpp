#include "game/battle/display/AutotargetSupport.h"

ENGINE_REGISTER_COMPONENT(FightUI::AutotargetSupport)

namespace FightUI {

void AutotargetSupport::Init(::AutoTargetController* /*autoTargetController*/, TankCameraControll* /*cameraControll*/) {
}

}  // namespace FightUI
