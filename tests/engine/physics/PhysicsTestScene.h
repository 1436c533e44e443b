#pragma once

#include "EngineFixture.h"

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <memory>
#include <string>

// Small scenes for the physics tests: a ground, walls, boxes and bodies.
namespace physicstest {

using engine::Node;
using engine::Vector3;

inline Node* StaticBox(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
    Node* n = Node::Create(name);
    n->SetLayer(layer);
    n->SetPosition(position);
    n->AddComponent<engine::BoxCollider>(size);
    return n;
}

// A 200 x 200 slab whose top face is y = 0.
inline Node* Ground(int layer = 0) {
    return StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200}, layer);
}

inline engine::RigidBody* DynamicBox(const std::string& name, const Vector3& position, const Vector3& size,
                                     float mass = 1.0f) {
    Node* n = StaticBox(name, position, size);
    auto* rb = n->AddComponent<engine::RigidBody>();
    rb->SetMass(mass);
    return rb;
}

// One square in the plane y = 0 made of two triangles facing up (+Y), `half` on each side of the centre.
inline std::shared_ptr<const engine::Mesh> UpFacingQuad(float half) {
    auto m = std::make_shared<engine::Mesh>();
    m->vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

class PhysicsTest : public testsupport::EngineTest {
protected:
    // Whole fixed steps of simulated time.
    void Steps(int n) { Rt().RunFrames(n, 0.02f); }
};

}  // namespace physicstest
