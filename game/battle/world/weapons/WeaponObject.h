#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/battle/world/weapons/Weapon.h"

// One weapon mount on a machine's model: which weapon it carries, where it turns and where its shots leave.
class WeaponObject : public engine::Component {
public:
    ::Weapon::WeaponType Weapon = ::Weapon::WeaponType::Machingun;
    engine::Ref<engine::Node> RotatePoint;
    engine::Ref<engine::Node> FirePoint;
    // The second components are the pitch limits in degrees.
    engine::Vector2 MaxAngle{0.0f, 0.0f};
    engine::Vector2 MinAngle{0.0f, 0.0f};
    // Degrees per second.
    float RotateSpeed = 0.0f;
};
