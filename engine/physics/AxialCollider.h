#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// The shared shape of the round colliders built along a local axis (`Direction()`: 0 = X, 1 = Y, 2 = Z): a centre,
// a radius and a height. The scale along the axis scales the height, the larger of the other two the radius.
class AxialCollider : public Collider {
public:
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& c);
    float Radius() const { return radius_; }
    void SetRadius(float r);
    float Height() const { return height_; }
    void SetHeight(float h);
    int Direction() const { return direction_; }
    void SetDirection(int axis);

    ColliderShape Shape() const override;

protected:
    explicit AxialCollider(ColliderShape::Kind kind) : kind_(kind) {}
    AxialCollider(ColliderShape::Kind kind, float radius, float height, int direction, const Vector3& center)
        : kind_(kind), center_(center), radius_(radius), height_(height), direction_(direction) {}

private:
    ColliderShape::Kind kind_;
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
