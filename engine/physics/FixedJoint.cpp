#include "engine/physics/FixedJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

FixedJoint::FixedJoint(const FixedJoint&) = default;

// A joint the runtime tore down without its disable (the world going with the runtime) leaves the same way.
FixedJoint::~FixedJoint() {
    EngineDisable();
}

void FixedJoint::SetConnectedBody(RigidBody* body) {
    connectedBody_ = Ref<RigidBody>(body);
    if (*proxy_)
        if (auto* world = PhysicsWorld::Find()) world->Changed(*this);
}

void FixedJoint::EngineEnable() {
    PhysicsWorld::Get().Add(*this);
}

void FixedJoint::EngineDisable() {
    if (*proxy_)
        if (auto* world = PhysicsWorld::Find()) world->Remove(*this);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::FixedJoint)
