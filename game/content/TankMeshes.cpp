/*
 * Builds tank parts by copying engine primitives, baking size, turn and position into the
 * vertices, and returning the result as a new mesh. Cylinder and Flat pose one primitive, Band
 * joins one posed box per link, and Block moves box corners directly and has the normals worked
 * out again.
 */
#include "game/content/TankMeshes.h"

#include "engine/render/MeshPrimitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Korvalde::Content {

namespace {

using engine::Matrix4;
using engine::RenderMesh;
using engine::Vector3;

// The product applies right to left: scale, then turn, then move, so sizes are given along the
// primitive's own axes.
Matrix4 Pose(const Vector3& position, const Vector3& degrees, const Vector3& scale) {
    return glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(engine::Quat::Euler(degrees)) *
           glm::scale(Matrix4(1.0f), scale);
}

// Adds `part` carried through `pose`; the normals follow the inverse transpose, so scaled shapes stay lit right.
void Append(RenderMesh& into, const RenderMesh& part, const Matrix4& pose) {
    // Taken before any vertex is added: with 24 vertices already present, the part's index 0
    // becomes 24.
    const auto first = static_cast<int>(into.geometry.vertices.size());
    const glm::mat3 normalPose = glm::transpose(glm::inverse(glm::mat3(pose)));
    for (size_t i = 0; i < part.VertexCount(); ++i) {
        into.geometry.vertices.push_back(Vector3(pose * engine::Vector4(part.geometry.vertices[i], 1.0f)));
        into.normals.push_back(glm::normalize(normalPose * part.normals[i]));
        into.uvs.push_back(part.uvs[i]);
    }
    for (int index : part.geometry.indices)
        into.geometry.indices.push_back(first + index);
}

std::shared_ptr<const RenderMesh> Posed(const std::shared_ptr<const RenderMesh>& primitive, const Matrix4& pose) {
    auto mesh = std::make_shared<RenderMesh>();
    Append(*mesh, *primitive, pose);
    return mesh;
}

}  // namespace

std::shared_ptr<const RenderMesh> TankMeshes::Block(const Vector3& size, const Vector3& inset) {
    engine::Mesh geometry = engine::MeshPrimitives::Box()->geometry;
    for (Vector3& v : geometry.vertices) {
        // The side is read before scaling, and only top corners move inwards. A hull 3.2 wide and
        // 6 long with inset {0.15, 0.9, 0.3} gets a top edge at x 1.45, a front at z 2.1 and a
        // back at z -2.7.
        const bool top = v.y > 0.0f;
        v *= size;
        if (!top) continue;
        v.x -= std::copysign(inset.x, v.x);
        v.z -= v.z > 0.0f ? inset.y : -inset.z;
    }
    // The drawn-in faces lean, so their normals are the faces' own.
    return engine::MeshPrimitives::FromTriangles(geometry);
}

std::shared_ptr<const RenderMesh> TankMeshes::Cylinder(float diameter, float length, Axis axis) {
    // The primitive stands along Y.
    const Vector3 turn = axis == Axis::X ? Vector3(0.0f, 0.0f, 90.0f)
                                         : (axis == Axis::Z ? Vector3(90.0f, 0.0f, 0.0f) : engine::Vec3::Zero);
    // The primitive is two units tall, hence half the length; scaling happens before the turn, so
    // the length is still on Y.
    return Posed(engine::MeshPrimitives::Cylinder(),
                 Pose(engine::Vec3::Zero, turn, {diameter, length * 0.5f, diameter}));
}

std::shared_ptr<const RenderMesh> TankMeshes::Band(const std::vector<engine::Vector2>& loop, float width,
                                                   float thickness) {
    auto mesh = std::make_shared<RenderMesh>();
    const auto box = engine::MeshPrimitives::Box();
    for (size_t i = 0; i < loop.size(); ++i) {
        // The modulo joins the last point back to the first; x holds the height and y the forward
        // distance.
        const engine::Vector2 a = loop[i], b = loop[(i + 1) % loop.size()];
        const engine::Vector2 d = b - a;
        // Each link overlaps the next by the band's thickness, so the corners close.
        const float length = glm::length(d) + thickness;
        // A positive turn about X tips the forward axis down, hence the minus: a link going
        // straight up gets -90 degrees.
        const float pitch = std::atan2(-d.x, d.y) * engine::Mathf::Rad2Deg;
        const engine::Vector2 mid = (a + b) * 0.5f;
        Append(*mesh, *box, Pose({0.0f, mid.x, mid.y}, {pitch, 0.0f, 0.0f}, {width, thickness, length}));
    }
    return mesh;
}

std::shared_ptr<const RenderMesh> TankMeshes::Flat(float width, float length) {
    // The plane primitive is ten units a side, so a width of 4.6 needs a scale of 0.46.
    return Posed(engine::MeshPrimitives::Plane(), glm::scale(Matrix4(1.0f), {width * 0.1f, 1.0f, length * 0.1f}));
}

}  // namespace Korvalde::Content
