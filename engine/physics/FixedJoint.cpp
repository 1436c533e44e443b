#include "engine/physics/FixedJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

FixedJoint::FixedJoint(const FixedJoint& other) : Component(other), connectedBody_(other.connectedBody_) {}

FixedJoint::~FixedJoint() {
    if (proxy_)
        if (auto* world = PhysicsWorld::Find()) world->Remove(*this);
}

void FixedJoint::SetConnectedBody(RigidBody* body) {
    connectedBody_ = Ref<RigidBody>(body);
    if (proxy_)
        if (auto* world = PhysicsWorld::Find()) world->Changed(*this);
}

void FixedJoint::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void FixedJoint::OnDisable() {
    if (proxy_)
        if (auto* world = PhysicsWorld::Find()) world->Remove(*this);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::FixedJoint)
