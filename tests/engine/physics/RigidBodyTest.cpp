#include "PhysicsTestScene.h"

#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physicstest;

namespace {

void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RigidBodyTest : public PhysicsTest {
protected:
    // A weightless 1 m cube at the origin, far from everything.
    RigidBody* FloatingCube(float mass = 2.0f) {
        RigidBody* rb = DynamicBox("cube", {0, 0, 0}, {1, 1, 1}, mass);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.0f);
        return rb;
    }
};

}  // namespace

TEST_F(RigidBodyTest, FallsUnderGravityAndRestsOnTheGround) {
    Ground();
    RigidBody* rb = DynamicBox("box", {0, 20, 0}, {1, 1, 1});
    Steps(50);
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 1e-3f);                        // one second of free fall
    EXPECT_NEAR(rb->Position().y, 20.0f - 0.5f * 9.81f * 1.02f, 1e-3f);  // the step's integration
    Steps(150);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 0.01f);
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityByTheirRule) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of (10, 0, 0) on 2 kg
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RigidBody* rb = FloatingCube();
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->Velocity(), Vec3::Zero);  // gathered for the next step
        Steps(1);
        ExpectVec(rb->Velocity(), {c.expected, 0, 0}, 1e-5f);
        Steps(1);  // a force lasts one step only
        ExpectVec(rb->Velocity(), {c.expected, 0, 0}, 1e-5f);
        DestroyImmediate(rb->GetNode());
    }
}

TEST_F(RigidBodyTest, ForceAtAPointAndTorqueSpinTheBody) {
    RigidBody* rb = FloatingCube();
    // Pushing the +X face forward (+Z) turns +Z toward -X: a negative turn about Y.
    rb->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().z, 0.5f, 1e-5f);
    float inertia = 2.0f * (1.0f + 1.0f) / 12.0f;
    EXPECT_NEAR(rb->AngularVelocity().y, -0.5f / inertia, 1e-3f);

    RigidBody* other = FloatingCube();
    other->GetNode()->SetPosition({10, 0, 0});
    other->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    Steps(1);
    ExpectVec(other->AngularVelocity(), {0, 1, 0}, 1e-5f);
    EXPECT_GT(Quat::ToEuler(other->Rotation()).y, 0.0f);  // positive yaw
}

TEST_F(RigidBodyTest, FrozenRotationIgnoresTurningPushes) {
    RigidBody* rb = FloatingCube();
    rb->SetConstraints(RigidBodyConstraints::FreezeRotation);
    rb->AddForceAtPosition({0, 0, 1}, {0.5f, 0.5f, 0}, ForceMode::Impulse);
    Steps(5);
    EXPECT_EQ(rb->AngularVelocity(), Vec3::Zero);
    EXPECT_NEAR(rb->Velocity().z, 0.5f, 1e-5f);
}

// The radial push: force x (1 - d / radius) along the line from the centre to the body's nearest point.
TEST_F(RigidBodyTest, ExplosionForceFallsOffWithDistanceToTheNearestPoint) {
    struct Case {
        const char* name;
        Vector3 centre;
        float radius;
        float upwards;
        float speed;  // of the 2 kg cube after an impulse of 10
        Vector3 direction;
    } cases[] = {
        {"at the face", {-0.5f, 0, 0}, 10, 0, 5.0f, {1, 0, 0}},
        {"half the radius from the face", {-5.5f, 0, 0}, 10, 0, 2.5f, {1, 0, 0}},
        {"at the radius", {-10.5f, 0, 0}, 10, 0, 0.0f, {1, 0, 0}},
        {"beyond the radius", {-20.5f, 0, 0}, 10, 0, 0.0f, {1, 0, 0}},
        {"radius 0 is full force anywhere", {-100.5f, 0, 0}, 0, 0, 5.0f, {1, 0, 0}},
        {"inside pushes at the centre of mass", {0.2f, 0, 0}, 10, 0, 5.0f, {-1, 0, 0}},
        {"upward modifier lifts", {-2.5f, 0, 0}, 0, 2.0f, 5.0f, Vec3::Normalized({2, 2, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody* rb = FloatingCube();
        rb->AddExplosionForce(10.0f, c.centre, c.radius, c.upwards, ForceMode::Impulse);
        Steps(1);
        EXPECT_NEAR(glm::length(rb->Velocity()), c.speed, 1e-4f);
        if (c.speed > 0) ExpectVec(Vec3::Normalized(rb->Velocity()), c.direction, 1e-4f);
        DestroyImmediate(rb->GetNode());
    }
    // Off-axis, the push acts at the nearest point, so the cube also spins; from inside it does not.
    RigidBody* rb = FloatingCube();
    rb->AddExplosionForce(10.0f, {-3, 0.2f, 0}, 0, 0, ForceMode::Impulse);
    Steps(1);
    ExpectVec(Vec3::Normalized(rb->Velocity()), {1, 0, 0}, 1e-4f);
    EXPECT_LT(rb->AngularVelocity().z, -0.1f);  // pushed below the top edge's middle: the top tips back
}

TEST_F(RigidBodyTest, SettingThePoseTeleportsAndKeepsTheVelocity) {
    RigidBody* rb = FloatingCube();
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    rb->SetPosition({100, 0, 0});
    EXPECT_TRUE(Physics::Raycast({100, 5, 0}, {0, -1, 0}, 10));  // seen at once
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 100.02f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);

    // Moving the node by code is a teleport too.
    rb->GetNode()->SetPosition({-50, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb->Position().x, -49.98f, 1e-4f);
}

TEST_F(RigidBodyTest, KinematicBodySweepsAndPushesDynamicOnes) {
    Ground();
    RigidBody* pusher = DynamicBox("pusher", {-3, 1, 0}, {1, 2, 4});
    pusher->SetIsKinematic(true);
    RigidBody* box = DynamicBox("box", {0, 0.5f, 0}, {1, 1, 1});
    Steps(5);
    EXPECT_NEAR(pusher->Position().y, 1.0f, 1e-6f);  // not moved by gravity

    for (int i = 0; i < 100; ++i) {
        pusher->MovePosition(pusher->Position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->Position().x, 2.0f, 1e-3f);
    EXPECT_GT(box->Position().x, 2.4f);  // pushed ahead of the pusher's face at x = 2.5
}

TEST_F(RigidBodyTest, FixedJointHoldsTheRelativePose) {
    // Jointed to the world: hangs where it is.
    RigidBody* hanging = DynamicBox("hanging", {0, 10, 0}, {1, 1, 1});
    hanging->GetNode()->AddComponent<FixedJoint>();
    // Jointed to a falling body: falls with it, 2 m to its side.
    RigidBody* carrier = DynamicBox("carrier", {10, 10, 0}, {1, 1, 1});
    RigidBody* rider = DynamicBox("rider", {12, 10, 0}, {1, 1, 1});
    rider->GetNode()->AddComponent<FixedJoint>()->SetConnectedBody(carrier);
    carrier->SetVelocity({0, 0, 3});  // off the pair's centre: the pair turns as one
    Steps(50);
    EXPECT_NEAR(hanging->Position().y, 10.0f, 0.01f);
    EXPECT_LT(carrier->Position().y, 6.0f);
    EXPECT_GT(glm::length(carrier->AngularVelocity()), 0.1f);
    ExpectVec(glm::inverse(carrier->Rotation()) * (rider->Position() - carrier->Position()), {2, 0, 0}, 0.02f);
    rider->SetAngularVelocity(Vec3::Zero);
    carrier->SetAngularVelocity(Vec3::Zero);
    Steps(1);

    // Without the joint the rider goes its own way.
    rider->GetNode()->GetComponent<FixedJoint>()->SetEnabled(false);
    Vector3 apart = rider->Position() - carrier->Position();
    rider->SetVelocity(carrier->Velocity() + Vec3::Normalized(apart) * 5.0f);
    Steps(10);
    EXPECT_GT(glm::length(rider->Position() - carrier->Position()), 2.5f);
}

// A copy gets a simulated body of its own: pushes the original gathered are not applied to it, and what happens to
// either afterwards never moves the other.
TEST_F(RigidBodyTest, ACopyIsABodyOfItsOwnWithTheSettingsButNoPendingPushes) {
    RigidBody* rb = FloatingCube(3.0f);
    rb->SetDrag(0.5f);
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    rb->AddForce({0, 10, 0}, ForceMode::VelocityChange);
    rb->MovePosition({0, 0, 5});

    Node* copyNode = Instantiate(rb->GetNode(), Vector3(20, 0, 0), Quaternion(1, 0, 0, 0));
    auto* copy = copyNode->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(copy->Mass(), 3.0f);
    EXPECT_FLOAT_EQ(copy->Drag(), 0.5f);
    EXPECT_FALSE(copy->UseGravity());
    Steps(1);
    EXPECT_NEAR(copy->Velocity().y, 0.0f, 1e-5f) << "the original's push stays with it";
    EXPECT_NEAR(rb->Velocity().y, 10.0f, 0.2f);
    EXPECT_NEAR(copyNode->Position().z, 0.0f, 1e-3f) << "so does its move";
    EXPECT_NEAR(rb->Position().z, 5.0f, 1e-3f);

    copy->AddForce({0, 0, 7}, ForceMode::VelocityChange);
    const Vector3 before = rb->Velocity();
    Steps(1);
    EXPECT_NEAR(copy->Velocity().z, 7.0f, 0.2f);
    ExpectVec(rb->Velocity(), before, 0.2f);
    DestroyImmediate(rb->GetNode());
    Steps(1);
    EXPECT_NEAR(copy->Velocity().z, 7.0f, 0.2f) << "the copy's body outlives the original's";
}

TEST_F(RigidBodyTest, BodiesComeAndGoAtRunTime) {
    Ground();
    Node* box = StaticBox("box", {0, 5, 0}, {1, 1, 1});
    Steps(10);
    EXPECT_EQ(box->Position().y, 5.0f);

    auto* rb = box->AddComponent<RigidBody>();
    Steps(10);
    EXPECT_LT(box->Position().y, 5.0f);

    // Without its body the collider stays where it is, static again and still seen by queries.
    DestroyImmediate(rb);
    float y = box->Position().y;
    Steps(10);
    EXPECT_EQ(box->Position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.GetNode(), box);
    EXPECT_EQ(hit.Rigidbody(), nullptr);
}

// A body on a child node (a turret thrown off its hull) moves on its own, not with the body above it.
TEST_F(RigidBodyTest, NestedBodyKeepsItsOwnMotion) {
    Node* hull = StaticBox("hull", {0, 10, 0}, {2, 1, 4});
    Node* turret = Node::Create("turret", hull);
    turret->SetLocalPosition({0, 2, 0});
    turret->AddComponent<BoxCollider>(Vector3(1, 1, 1));
    auto* thrown = turret->AddComponent<RigidBody>();  // registered before the hull's body
    thrown->SetUseGravity(false);
    thrown->SetVelocity({5, 0, 0});
    hull->AddComponent<RigidBody>();
    Steps(50);
    EXPECT_LT(hull->Position().y, 6.0f);
    ExpectVec(turret->Position(), {5, 12, 0}, 0.02f);
    ExpectVec(thrown->Velocity(), {5, 0, 0}, 1e-3f);
}

TEST_F(RigidBodyTest, CentreOfMassDefaultsToTheSolidsAndCanBeSet) {
    RigidBody* rb = FloatingCube();
    Node* nose = Node::Create("nose", rb->GetNode());
    nose->SetLocalPosition({0, 0, 2});
    nose->AddComponent<BoxCollider>(Vector3(1, 1, 1));
    ExpectVec(rb->CenterOfMass(), {0, 0, 1}, 1e-5f);  // two equal boxes
    rb->SetCenterOfMass({0, -1, 0});
    ExpectVec(rb->WorldCenterOfMass(), {0, -1, 0}, 1e-5f);
    // A push through the new centre does not turn the body.
    rb->AddForceAtPosition({1, 0, 0}, {0, -1, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0.0f, 1e-5f);
}

namespace {

// A crate made where five heavy bodies already overlap it, as pooled objects and freshly made tanks share their
// template's place for a step: how it is pushed out must not depend on where its collider sits in its tree.
Vector3 CratePushedOutOfAPile(bool colliderOnChild) {
    Runtime rt;
    Ground();
    for (int i = 0; i < 5; ++i)
        DynamicBox("tank", {0.002f * (i - 2), 0.2f * (i - 2), 0.001f * i}, {3, 1, 5}, 1000.0f);
    Node* crate = Node::Create("crate");
    crate->SetPosition({0, 1.0f, 0});
    Node* holder = colliderOnChild ? Node::Create("shape", crate) : crate;
    holder->AddComponent<BoxCollider>(Vector3(1, 1, 1));
    auto* body = crate->AddComponent<RigidBody>();
    body->SetMass(5.0f);
    rt.RunFrames(3, 0.02f);
    return body->Velocity();
}

}  // namespace

TEST(RigidBodyOverlapTest, ABodyIsPushedOutOfAnOverlapAlikeWhereverItsColliderSits) {
    const Vector3 own = CratePushedOutOfAPile(false);
    const Vector3 child = CratePushedOutOfAPile(true);
    EXPECT_GT(glm::length(glm::vec2(own.x, own.z)), 1e-3f) << "the pile pushes the crate sideways";
    ExpectVec(child, own, 1e-5f);
}
