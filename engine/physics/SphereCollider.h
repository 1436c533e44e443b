#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; the node's largest scale component scales its radius.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vector3& center = Vector3(0)) : center_(center), radius_(radius) {}

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& c);
    float Radius() const { return radius_; }
    void SetRadius(float r);

    ColliderShape Shape() const override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace engine
