#include "PhysicsTestScene.h"

#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"

#include <functional>
#include <memory>

using namespace engine;
using namespace physicstest;

namespace {

// Counts the contact stays its node hears: a body hears them only while it is awake.
struct StayCounter : Component {
    int stays = 0;
    void OnCollisionStay(const Collision&) override { ++stays; }
};

// Calls `touch` on the body of its node at every fixed step.
struct EveryStep : Component {
    std::function<void(RigidBody&)> touch;
    void FixedUpdate() override { touch(*GetNode()->GetComponent<RigidBody>()); }
};

class SleepTest : public PhysicsTest {
protected:
    // Long enough for a body at rest to fall asleep.
    void Settle() { Steps(200); }
};

}  // namespace

// Whatever held a sleeping body up goes away, by code, and the body falls.
TEST_F(SleepTest, ASleepingBodyFallsWhenItsSupportGoes) {
    struct Case {
        const char* name;
        bool onABox;  // resting on a body resting on the ground, rather than on the ground
        std::function<void(Node* support)> remove;
    } cases[] = {
        {"ground destroyed", false, [](Node* s) { Destroy(s); }},
        {"ground deactivated", false, [](Node* s) { s->SetActive(false); }},
        {"ground's collider disabled", false, [](Node* s) { s->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"ground moved away by code", false,
         [](Node* s) {
             s->SetPosition({500, -0.5f, 0});
         }},
        {"ground shrunk by code", false,
         [](Node* s) {
             s->GetComponent<BoxCollider>()->SetSize({1, 1, 1});
         }},
        {"box below destroyed", true, [](Node* s) { Destroy(s); }},
        {"box below deactivated", true, [](Node* s) { s->SetActive(false); }},
        {"box below moved away by code", true,
         [](Node* s) {
             s->GetComponent<RigidBody>()->SetPosition({50, 0.5f, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* ground = Ground();
        Node* support = ground;
        float restY = 0.5f;
        if (c.onABox) {
            support = DynamicBox("below", {0, 0.5f, 0}, {1, 1, 1})->GetNode();
            restY = 1.5f;
        }
        // Off the middle, so that a ground shrunk to a small box at its centre holds nothing.
        RigidBody* box = DynamicBox("box", {c.onABox ? 0.0f : 3.0f, restY, 0}, {1, 1, 1});
        auto* ear = box->GetNode()->AddComponent<StayCounter>();
        Settle();
        ear->stays = 0;
        Steps(10);
        ASSERT_EQ(ear->stays, 0) << "the box should be asleep";

        Ref<Node> supportLeft(support), groundLeft(ground);
        c.remove(support);
        Steps(25);
        EXPECT_LT(box->Position().y, restY - 0.5f);
        Destroy(box->GetNode());
        // The case may have destroyed either already.
        if (supportLeft) Destroy(supportLeft.Get());
        if (groundLeft) Destroy(groundLeft.Get());
        Steps(1);
    }
}

// Setting a body's values to what they already are every step changes nothing: it falls asleep as without them.
TEST_F(SleepTest, SameSettingsEveryStepLetABodySleep) {
    struct Case {
        const char* name;
        std::function<void(RigidBody&)> touch;
    } cases[] = {
        {"nothing", [](RigidBody&) {}},
        {"same mass and gravity",
         [](RigidBody& b) {
             b.SetMass(b.Mass());
             b.SetUseGravity(b.UseGravity());
         }},
        {"same constraints, kinematic flag, drag and centre of mass",
         [](RigidBody& b) {
             b.SetConstraints(b.Constraints());
             b.SetIsKinematic(false);
             b.SetDrag(b.Drag());
             b.SetAngularDrag(b.AngularDrag());
             b.SetCenterOfMass({0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* ground = Ground();
        RigidBody* box = DynamicBox("box", {0, 0.5f, 0}, {1, 1, 1});
        box->GetNode()->AddComponent<EveryStep>()->touch = c.touch;
        auto* ear = box->GetNode()->AddComponent<StayCounter>();
        Settle();
        ear->stays = 0;
        Steps(20);
        EXPECT_EQ(ear->stays, 0);
        EXPECT_NEAR(box->Position().y, 0.5f, 0.01f);
        Destroy(box->GetNode());
        Destroy(ground);
        Steps(1);
    }
}

// New values reach the body as it is, sleeping or not.
TEST_F(SleepTest, ChangedSettingsTakeEffectInPlace) {
    Ground();
    RigidBody* box = DynamicBox("box", {0, 0.5f, 0}, {1, 1, 1}, 2.0f);
    Settle();

    box->SetUseGravity(false);
    box->SetMass(4.0f);
    box->AddForce({0, 8, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(box->Velocity().y, 2.0f, 1e-4f);  // 8 N·s on the new 4 kg
    Steps(25);
    EXPECT_NEAR(box->Velocity().y, 2.0f, 1e-3f);  // no gravity

    box->SetConstraints(RigidBodyConstraints::FreezeRotation);
    box->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(box->AngularVelocity().y, 0.0f, 1e-6f);

    // Kinematic and back: it holds still, then falls again.
    box->SetIsKinematic(true);
    box->SetUseGravity(true);
    Steps(10);
    float held = box->Position().y;
    Steps(10);
    EXPECT_NEAR(box->Position().y, held, 1e-5f);
    box->SetIsKinematic(false);
    box->SetVelocity(Vec3::Zero);
    Settle();
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
}

// A joint that held a sleeping body in the air lets go of it when removed.
TEST_F(SleepTest, RemovingAJointWakesWhatItHeld) {
    RigidBody* box = DynamicBox("box", {0, 5, 0}, {1, 1, 1});
    box->GetNode()->AddComponent<FixedJoint>();
    Settle();
    EXPECT_NEAR(box->Position().y, 5.0f, 0.01f);
    box->GetNode()->GetComponent<FixedJoint>()->SetEnabled(false);
    Steps(25);
    EXPECT_LT(box->Position().y, 4.0f);
}
