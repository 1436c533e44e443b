/*
 * Hands NaN and infinite numbers to setters of bodies, nodes, colliders, wheels and world gravity,
 * and checks that they are refused with an error in the log and leave the simulation as it was.
 * The first test compares a body with a twin, the second counts log lines over repeated calls, and
 * the third runs a table of setters against their getters. The table tests clear the shared log
 * just before the bad call, so that what they count comes from that call alone. Simulated steps
 * follow the calls, because a bad push or move would show only once the world advances.
 */
#include "PhysicsTestScene.h"

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace engine;
using namespace physicstest;

namespace {

// NaN compares unequal to everything, itself included, so an exact `==` check on a getter also
// fails if the NaN was stored.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class NonFiniteInputTest : public PhysicsTest {};

}  // namespace

// A refused value must change nothing: the body falls exactly as an untouched twin beside it, and the refusal is
// logged once, naming the node and the setter.
TEST_F(NonFiniteInputTest, RefusedValuesLeaveTheBodyFallingLikeItsTwin) {
    // `give` makes one bad call, and `line` is the error it must log, with the node's name and the
    // refused value.
    struct Case {
        std::function<void(RigidBody&)> give;
        std::string line;
    };
    // Each setter here gets a NaN in one axis and an infinity in another, so a check that looked
    // at a single component or only for NaN would be caught.
    const Case cases[] = {
        {[](RigidBody& b) {
             b.SetPosition({kNaN, 0, 0});
         },
         "RigidBody.SetPosition of 'Tested' refused: not finite (nan, 0, 0)"},
        {[](RigidBody& b) {
             b.SetPosition({0, kInf, 0});
         },
         "RigidBody.SetPosition of 'Tested' refused: not finite (0, inf, 0)"},
        {[](RigidBody& b) {
             b.SetVelocity({0, 0, kNaN});
         },
         "RigidBody.SetVelocity of 'Tested' refused: not finite (0, 0, nan)"},
        {[](RigidBody& b) {
             b.SetVelocity({-kInf, 0, 0});
         },
         "RigidBody.SetVelocity of 'Tested' refused: not finite (-inf, 0, 0)"},
        {[](RigidBody& b) {
             b.AddForce({kNaN, 0, 0});
         },
         "RigidBody.AddForce of 'Tested' refused: not finite (nan, 0, 0)"},
        {[](RigidBody& b) {
             // The mode is not part of the message: an impulse is reported under the same setter
             // name as a plain force.
             b.AddForce({0, kInf, 0}, ForceMode::Impulse);
         },
         "RigidBody.AddForce of 'Tested' refused: not finite (0, inf, 0)"},
        {[](RigidBody& b) {
             // Goes through the node rather than the body, so the refusal must carry the node's
             // setter name.
             b.GetNode()->SetPosition({0, kNaN, 0});
         },
         "Node.SetPosition of 'Tested' refused: not finite (0, nan, 0)"},
        {[](RigidBody& b) {
             b.GetNode()->SetPosition({kInf, 0, 0});
         },
         "Node.SetPosition of 'Tested' refused: not finite (inf, 0, 0)"},
        {[](RigidBody& b) {
             b.GetNode()->SetLocalScale({1, kNaN, 1});
         },
         "Node.SetLocalScale of 'Tested' refused: not finite (1, nan, 1)"},
        {[](RigidBody& b) {
             b.GetNode()->SetLocalScale({kInf, 1, 1});
         },
         "Node.SetLocalScale of 'Tested' refused: not finite (inf, 1, 1)"},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Pairs start 10 apart and the twins within a pair 5 apart, so the 1 m boxes fall side by
        // side without touching.
        x += 10.0f;
        RigidBody* twin = DynamicBox("Twin", {x, 100, 0}, {1, 1, 1});
        RigidBody* tested = DynamicBox("Tested", {x + 5.0f, 100, 0}, {1, 1, 1});
        // Gets both bodies moving first, so a refusal that reset the velocity would show as a lag
        // behind the twin.
        Steps(5);
        log.Clear();
        c.give(*tested);
        EXPECT_EQ(log.Count(LogLevel::Error, c.line), 1u);
        // The total must be one as well, so a second message from another layer, such as the node
        // under the body, fails the case.
        EXPECT_EQ(log.Lines().size(), 1u);
        Steps(20);
        EXPECT_TRUE(Finite(tested->Position()));
        EXPECT_TRUE(Finite(tested->Velocity()));
        // 5 steps before the call and 20 after make 25 x 0.02 s = 0.5 s, hence -4.905 m/s.
        EXPECT_NEAR(tested->Velocity().y, -9.81f * 0.5f, 1e-3f);  // half a second of free fall
        EXPECT_NEAR(tested->Position().x - twin->Position().x, 5.0f, 1e-4f);
        EXPECT_NEAR(tested->Position().y, twin->Position().y, 1e-4f);
        EXPECT_NEAR(tested->Velocity().y, twin->Velocity().y, 1e-4f);
        EXPECT_EQ(tested->GetNode()->LocalScale(), Vector3(1, 1, 1));
        Destroy(twin->GetNode());
        Destroy(tested->GetNode());
        Steps(1);
    }
}

// A game that feeds a NaN every frame gets one line per node and setter, not one per call.
TEST_F(NonFiniteInputTest, LogsOncePerNodeAndSetter) {
    // The log is not cleared in this test, so making the bodies must log nothing for the total of
    // 3 to hold.
    RigidBody* a = DynamicBox("A", {0, 10, 0}, {1, 1, 1});
    RigidBody* b = DynamicBox("B", {5, 10, 0}, {1, 1, 1});
    for (int i = 0; i < 3; ++i) {
        a->SetVelocity({kNaN, 0, 0});
        // Stepping between the calls shows that the once-only rule lasts across frames.
        Steps(1);
    }
    b->SetVelocity({kNaN, 0, 0});
    // Same node as before but another setter, so it earns a line of its own: five refused calls in
    // all, three lines.
    a->AddTorque({0, kNaN, 0});
    EXPECT_EQ(log.Count(LogLevel::Error, "RigidBody.SetVelocity of 'A' refused: not finite (nan, 0, 0)"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "RigidBody.SetVelocity of 'B' refused: not finite (nan, 0, 0)"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "RigidBody.AddTorque of 'A' refused: not finite (0, nan, 0)"), 1u);
    EXPECT_EQ(log.Lines().size(), 3u);
}

// Every other setter whose number reaches the simulation keeps its old value when handed a NaN or an infinity.
TEST_F(NonFiniteInputTest, OtherPhysicsSettersKeepTheirValue) {
    RigidBody* body = DynamicBox("Body", {0, 10, 0}, {1, 1, 1});
    auto* box = body->GetNode()->GetComponent<BoxCollider>();
    Node* wheelNode = Node::Create("Wheel", body->GetNode());
    auto* wheel = wheelNode->AddComponent<WheelCollider>();
    auto* sphere = Node::Create("Ball")->AddComponent<SphereCollider>();
    // `unchanged` reads the value back through its getter; pushes and moves have none to read, so
    // theirs returns true and the fall at the end of the test stands in for it.
    struct Case {
        std::string setter;
        std::function<void()> give;
        std::function<bool()> unchanged;
    };
    const Case cases[] = {
        {"RigidBody.SetMass", [&] { body->SetMass(kNaN); }, [&] { return body->Mass() == 1.0f; }},
        {"RigidBody.SetDrag", [&] { body->SetDrag(kInf); }, [&] { return body->Drag() == 0.0f; }},
        {"RigidBody.SetAngularDrag", [&] { body->SetAngularDrag(kNaN); }, [&] { return body->AngularDrag() == 0.05f; }},
        {"RigidBody.SetCenterOfMass",
         [&] {
             // Checked only for being finite, not against an exact centre.
             body->SetCenterOfMass({kNaN, 0, 0});
         },
         [&] { return Finite(body->CenterOfMass()); }},
        {"RigidBody.SetAngularVelocity",
         [&] {
             body->SetAngularVelocity({0, kInf, 0});
         },
         [&] { return body->AngularVelocity() == Vector3(0); }},
        {"RigidBody.SetRotation", [&] { body->SetRotation(Quaternion(kNaN, 0, 0, 0)); },
         [&] { return body->Rotation() == Quaternion(1, 0, 0, 0); }},
        {"RigidBody.MovePosition",
         [&] {
             body->MovePosition({kNaN, 0, 0});
         },
         [] { return true; }},
        {"RigidBody.MoveRotation", [&] { body->MoveRotation(Quaternion(1, kInf, 0, 0)); }, [] { return true; }},
        {"RigidBody.AddForceAtPosition",
         [&] {
             // The force itself is finite; a bad point alone must be enough to refuse the push.
             body->AddForceAtPosition({0, 1, 0}, {kNaN, 0, 0});
         },
         [] { return true; }},
        {"RigidBody.AddExplosionForce",
         [&] {
             body->AddExplosionForce(kInf, {0, 0, 0}, 5.0f);
         },
         [] { return true; }},
        {"Collider.SetFriction", [&] { box->SetFriction(kNaN); }, [&] { return box->Friction() == 0.6f; }},
        {"Collider.SetBounciness", [&] { box->SetBounciness(kInf); }, [&] { return box->Bounciness() == 0.0f; }},
        {"BoxCollider.SetSize",
         [&] {
             box->SetSize({1, kNaN, 1});
         },
         [&] { return box->Size() == Vector3(1); }},
        {"BoxCollider.SetCenter",
         [&] {
             box->SetCenter({kInf, 0, 0});
         },
         [&] { return box->Center() == Vector3(0); }},
        {"SphereCollider.SetRadius", [&] { sphere->SetRadius(kNaN); }, [&] { return sphere->Radius() == 0.5f; }},
        {"WheelCollider.SetMotorTorque", [&] { wheel->SetMotorTorque(kNaN); },
         [&] { return wheel->MotorTorque() == 0.0f; }},
        {"WheelCollider.SetBrakeTorque", [&] { wheel->SetBrakeTorque(kInf); },
         [&] { return wheel->BrakeTorque() == 0.0f; }},
        {"WheelCollider.SetSteerAngle", [&] { wheel->SetSteerAngle(kNaN); },
         [&] { return wheel->SteerAngle() == 0.0f; }},
        {"WheelCollider.SetSuspensionSpring",
         [&] {
             // One bad field among three refuses the whole spring setting, and `spring` must still
             // read 35000.
             wheel->SetSuspensionSpring({kNaN, 4500.0f, 0.5f});
         },
         [&] { return wheel->SuspensionSpring().spring == 35000.0f; }},
        {"PhysicsWorld.SetGravity",
         [&] {
             Physics::SetGravity({0, kNaN, 0});
         },
         [&] { return Physics::Gravity() == Vector3(0, -9.81f, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        log.Clear();
        c.give();
        EXPECT_TRUE(c.unchanged());
        // Must be an ASSERT: the lines below index the first entry, which an empty log does not
        // have.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        // `rfind` from position 0 is a starts-with test. The added space makes the name match
        // whole: "RigidBody.AddForceAtPosition" would not pass for "RigidBody.AddForce".
        EXPECT_EQ(log.Lines()[0].text.rfind(c.setter + " ", 0), 0u) << log.Lines()[0].text;
    }
    // No step ran during the loop, so a bad push, move, mass, drag or gravity that slipped through
    // would act here and spoil the 0.5 s of plain free fall.
    Steps(25);
    EXPECT_TRUE(Finite(body->Position()));
    EXPECT_NEAR(body->Velocity().y, -9.81f * 0.5f, 1e-3f);
}
