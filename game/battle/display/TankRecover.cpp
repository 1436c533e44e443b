#include "game/battle/display/TankRecover.h"

ENGINE_REGISTER_COMPONENT(TankRecover)

void TankRecover::Init(engine::RigidBody* /*target*/, PersMove* /*moveControl*/, engine::Node* /*startTransform*/,
                       TankCameraControll* /*cameraControll*/) {}
