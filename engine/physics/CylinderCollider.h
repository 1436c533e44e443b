#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A solid cylinder with flat ends along a local axis (`Direction()`: 0 = X, 1 = Y, 2 = Z); scaled like a capsule.
class CylinderCollider : public Collider {
public:
    CylinderCollider() = default;
    CylinderCollider(float radius, float height, int direction = 1, const Vector3& center = Vector3(0))
        : center_(center), radius_(radius), height_(height), direction_(direction) {}

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& c);
    float Radius() const { return radius_; }
    void SetRadius(float r);
    float Height() const { return height_; }
    void SetHeight(float h);
    int Direction() const { return direction_; }
    void SetDirection(int axis);

    ColliderShape Shape() const override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
