#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

#include <vector>

// An editing tool: approximates a hollow sphere by turning its box colliders to evenly spaced angles.
class VoidSphere : public engine::Component {
public:
    float DeltaAngle = 20.0f;

    void BuildCollider();
    const std::vector<engine::Vector3>& Angles() const { return _angles; }

private:
    std::vector<engine::Ref<engine::BoxCollider>> _colliders;
    std::vector<engine::Vector3> _angles;
};
