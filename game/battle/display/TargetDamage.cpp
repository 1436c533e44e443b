#include "game/battle/display/TargetDamage.h"

ENGINE_REGISTER_COMPONENT(TargetDamage)

void TargetDamage::Init() {}

void TargetDamage::Show(const std::string& /*text*/, const engine::Vector3& /*position*/, float /*scaleKoef*/) {}
