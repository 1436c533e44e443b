#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

namespace engine {

class RigidBody;
struct JointProxy;

// Holds the body on its node at its present pose relative to the connected body (or to the world when there is
// none). The two bodies do not collide with each other.
class FixedJoint : public Component {
public:
    FixedJoint() = default;
    FixedJoint(const FixedJoint&);
    ~FixedJoint() override;

    RigidBody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(RigidBody* body);

private:
    friend class PhysicsWorld;
    // Registration with the world; a subclass's OnEnable/OnDisable cannot bypass it.
    void EngineEnable() final;
    void EngineDisable() final;

    Ref<RigidBody> connectedBody_;
    // The world's record of this component while registered: a copy registers its own.
    RunTimeState<JointProxy*> proxy_;
};

}  // namespace engine
