#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

// Keeps the tank's shadow object level while it turns with the tank's heading.
class TankShadowFollower : public engine::Component {
public:
    void Start() override;

private:
    void Update() override;

    engine::Ref<engine::Node> myTransform;
    engine::Ref<engine::Node> targetTransform;
    engine::Vector3 upVector{0.0f, 1.0f, 0.0f};
};
