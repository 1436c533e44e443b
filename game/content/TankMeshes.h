#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderMesh.h"

#include <memory>
#include <vector>

namespace Korvalde::Content {

// The tank's shapes, built from the engine's primitives in the part's own space, so that the nodes that carry them
// (and the colliders and moving parts on those nodes) keep a scale of one.
class TankMeshes {
public:
    // A box of `size` whose top face is drawn in by `inset` at the sides (x), the front (y) and the back (z): a
    // sloped hull or turret.
    static std::shared_ptr<const engine::RenderMesh> Block(const engine::Vector3& size,
                                                           const engine::Vector3& inset = engine::Vec3::Zero);
    enum class Axis { X, Y, Z };
    // A round part `length` long and `diameter` across along the part's axis: X for a wheel, Y for a turret ring, Z
    // for a barrel.
    static std::shared_ptr<const engine::RenderMesh> Cylinder(float diameter, float length, Axis axis);
    // A closed band `width` wide and `thickness` thick through the points of the part's YZ plane (y, z), in order.
    static std::shared_ptr<const engine::RenderMesh> Band(const std::vector<engine::Vector2>& loop, float width,
                                                          float thickness);
    // A flat rectangle on the part's XZ plane, facing up.
    static std::shared_ptr<const engine::RenderMesh> Flat(float width, float length);
};

}  // namespace Korvalde::Content
