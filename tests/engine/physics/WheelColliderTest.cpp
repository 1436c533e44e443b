#include "PhysicsTestScene.h"

#include "engine/physics/WheelCollider.h"

#include <vector>

using namespace engine;
using namespace physicstest;

namespace {

class WheelColliderTest : public PhysicsTest {
protected:
    // A 1000 kg hull 2 x 0.6 x 4 m on four wheels of radius 0.4 m, front wheels first.
    void BuildCar(const Vector3& at = {0, 1.2f, 0}) {
        Ground();
        car = DynamicBox("car", at, {2, 0.6f, 4}, 1000.0f);
        for (float z : {1.5f, -1.5f})
            for (float x : {-1.0f, 1.0f}) {
                Node* w = Node::Create("wheel", car->GetNode());
                w->SetLocalPosition({x, -0.3f, z});
                auto* wheel = w->AddComponent<WheelCollider>();
                wheel->SetRadius(0.4f);
                wheel->SetSuspensionDistance(0.3f);
                wheels.push_back(wheel);
            }
    }
    void Motor(float torque) {
        for (auto* w : wheels)
            w->SetMotorTorque(torque);
    }
    void Brake(float torque) {
        for (auto* w : wheels)
            w->SetBrakeTorque(torque);
    }
    float ForwardSpeed() const { return glm::dot(car->Velocity(), car->GetNode()->Forward()); }

    RigidBody* car = nullptr;
    std::vector<WheelCollider*> wheels;
};

}  // namespace

// The ground a wheel stands on and how fast it turns are the original's: a copied car has touched nothing yet.
TEST_F(WheelColliderTest, ACopiedWheelHasTheSettingsButNoGroundNorSpin) {
    BuildCar();
    wheels[0]->SetForwardFriction(0.7f);
    Motor(400.0f);
    Steps(100);
    ASSERT_TRUE(wheels[0]->IsGrounded());
    ASSERT_NE(wheels[0]->Rpm(), 0.0f);

    Node* shelf = Node::Create("shelf");
    shelf->SetActive(false);
    Node* copy = Instantiate(car->GetNode(), shelf);
    auto* wheel = copy->GetComponentsInChildren<WheelCollider>(true).front();
    EXPECT_FLOAT_EQ(wheel->Radius(), 0.4f);
    EXPECT_FLOAT_EQ(wheel->ForwardFriction(), 0.7f);
    EXPECT_FLOAT_EQ(wheel->MotorTorque(), 400.0f) << "the torque is what the driver set, a setting";
    EXPECT_FALSE(wheel->IsGrounded());
    WheelHit hit;
    EXPECT_FALSE(wheel->GetGroundHit(hit));
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(wheel->Rpm(), 0.0f);
}

TEST_F(WheelColliderTest, SuspensionCarriesTheBodyAndReportsTheGround) {
    BuildCar();
    Steps(100);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->IsGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->GetNode()->Name(), "Ground");
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        EXPECT_NEAR(hit.force, 1000.0f * 9.81f / 4.0f, 25.0f);  // each wheel carries its quarter
        Vector3 position;
        Quaternion rotation;
        w->GetWorldPose(position, rotation);
        EXPECT_NEAR(position.y, 0.4f, 1e-3f);  // the wheel stands on the ground
    }
    EXPECT_NEAR(car->Velocity().y, 0.0f, 1e-3f);
    // Spring 35000 N/m at rest point 0.15 m of compression holds 2452 N with 0.07 m more.
    float compression = 0.15f + 1000.0f * 9.81f / 4.0f / 35000.0f;
    EXPECT_NEAR(car->Position().y, 0.4f + 0.3f - compression + 0.3f, 2e-3f);

    // Lifted off the ground, nothing is under the wheels.
    car->SetPosition({0, 10, 0});
    Steps(1);
    for (auto* w : wheels)
        EXPECT_FALSE(w->IsGrounded());
}

// Each wheel finds the ground under itself, whatever stands under its neighbours or beside the car.
TEST_F(WheelColliderTest, EachWheelReportsTheGroundUnderItself) {
    BuildCar({0, 0.9f, 0});  // held still, its wheels reaching from 0.6 m to 0.1 m below the ground
    StaticBox("kerb", {-1.0f, 0.1f, 1.5f}, {0.8f, 0.2f, 0.8f});    // under the front left wheel
    StaticBox("block", {1.0f, 0.25f, -1.5f}, {0.8f, 0.5f, 0.8f});  // under the rear right wheel
    StaticBox("aside", {3.5f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});    // beside the car, under no wheel
    car->SetIsKinematic(true);
    Steps(2);
    const struct {
        const char* ground;
        float top;
    } expected[] = {{"kerb", 0.2f}, {"Ground", 0.0f}, {"Ground", 0.0f}, {"block", 0.5f}};
    for (size_t i = 0; i < wheels.size(); ++i) {
        SCOPED_TRACE(i);
        WheelHit hit;
        ASSERT_TRUE(wheels[i]->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->GetNode()->Name(), expected[i].ground);
        EXPECT_NEAR(hit.point.y, expected[i].top, 1e-4f);
    }
}

TEST_F(WheelColliderTest, MotorTorqueDrivesAndBrakeTorqueStops) {
    BuildCar();
    Steps(50);
    Motor(400.0f);  // 4 x 400 / 0.4 = 4000 N on 1000 kg
    Steps(50);
    EXPECT_NEAR(ForwardSpeed(), 4.0f, 0.25f);
    EXPECT_GT(car->Position().z, 1.5f);
    EXPECT_GT(wheels[0]->Rpm(), 0.0f);

    Motor(0.0f);
    Brake(2000.0f);  // 4 x 2000 / 0.4 = 20000 N: more than the grip, so friction limits it to about 1 g
    Steps(5);
    float slowed = ForwardSpeed();
    EXPECT_NEAR(slowed, 4.0f - 9.81f * 0.1f, 0.3f);
    Steps(50);
    EXPECT_NEAR(ForwardSpeed(), 0.0f, 0.05f);
    float stopped = car->Position().z;
    Steps(50);
    EXPECT_NEAR(car->Position().z, stopped, 0.01f);  // held by the brakes

    // Reverse torque drives backwards.
    Brake(0.0f);
    Motor(-400.0f);
    Steps(25);
    EXPECT_LT(ForwardSpeed(), -1.5f);
}

TEST_F(WheelColliderTest, SteeredWheelsTurnTheBody) {
    BuildCar();
    Steps(50);
    Motor(400.0f);
    Steps(50);
    for (int i = 0; i < 2; ++i)
        wheels[i]->SetSteerAngle(20.0f);  // right
    Steps(50);
    float yaw = Quat::ToEuler(car->Rotation()).y;
    EXPECT_GT(yaw, 10.0f);
    EXPECT_LT(yaw, 90.0f);
    EXPECT_GT(car->Position().x, 0.3f);  // drifting toward +X, the right

    Vector3 position;
    Quaternion rotation;
    wheels[0]->GetWorldPose(position, rotation);
    Vector3 axle = rotation * Vec3::Right;
    EXPECT_NEAR(Vec3::Angle(axle, car->GetNode()->Right()), 20.0f, 0.5f);  // the steer, whatever the roll
}

// Sideways, the wheels grip: a sideways shove dies away instead of sliding on.
TEST_F(WheelColliderTest, SideGripStopsSliding) {
    BuildCar();
    Steps(50);
    car->SetVelocity({3, 0, 0});
    Steps(25);
    EXPECT_NEAR(car->Velocity().x, 0.0f, 0.05f);
    EXPECT_LT(car->Position().x, 0.7f);  // friction-limited: about v^2 / 2g = 0.46 m
}
