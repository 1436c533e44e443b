#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// In a runtime of its own: a body whose foot (layer 9) and head (layer 0) are children of it drops onto a ground of
// layer 0. Which of its children meet the ground is decided per child by process-wide Bullet hooks. Returns the
// body's height after a second.
float DropWithFootLayerIgnored(bool ignored) {
    Runtime rt;
    if (ignored) Physics::IgnoreLayerCollision(0, 9);
    Node* ground = Node::Create("ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3(100, 1, 100));
    Node* body = Node::Create("body");
    body->SetPosition({0, 1, 0});
    body->AddComponent<RigidBody>();
    Node* foot = Node::Create("foot", body);
    foot->SetLayer(9);
    foot->AddComponent<BoxCollider>(Vector3(1, 1, 1));
    Node* head = Node::Create("head", body);
    head->SetLocalPosition({0, 3, 0});
    head->AddComponent<SphereCollider>(0.1f);
    rt.RunFrames(50, 0.02f);
    return body->Position().y;
}

}  // namespace

// Worlds made one after another each filter by their own layer matrix, whichever was made last.
TEST(PhysicsWorldLifetimeTest, EachWorldKeepsItsOwnRulesWhateverWasMadeBefore) {
    Log::SetLevel(LogLevel::Off);
    EXPECT_NEAR(DropWithFootLayerIgnored(false), 0.5f, 0.02f);
    EXPECT_LT(DropWithFootLayerIgnored(true), 0.0f);  // the foot passes through, the head has not landed yet
    EXPECT_NEAR(DropWithFootLayerIgnored(false), 0.5f, 0.02f);
}
