/*
 * Declares the box collider, whose setters notify the world while its getters return the stored
 * values, signs included.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `Size()` around `Center()`, in node-local space.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    // Needs no ShapeChanged(): a collider under construction has no proxy yet.
    explicit BoxCollider(const Vector3& size, const Vector3& center = Vector3(0)) : center_(center), size_(size) {}

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& c);
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& s);

    ColliderShape Shape() const override;

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
