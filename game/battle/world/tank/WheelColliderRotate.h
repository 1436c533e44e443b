#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class WheelCollider;
}

// Makes a wheel mesh copy the pose of its wheel collider, keeping the collider object's own yaw on top.
class WheelColliderRotate : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> wheelCollider;

private:
    void FixedUpdate() override;

    engine::Vector3 _position{0.0f};
    engine::Quaternion _quaternion{1, 0, 0, 0};
};
