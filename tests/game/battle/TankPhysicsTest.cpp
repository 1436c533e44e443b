/*
 * Measures how a tank drives, turns and aims by changing its input and comparing the motion of
 * single steps with worked-out values. Settled puts a tank on the ground and lets it come to rest;
 * Push and YawStep then set the input, run one step and return the change in forward speed or
 * heading. The expected values are built from the tank's own parameters, so they follow the
 * catalogue. The gun tests steer through TargettingTransform instead and read the pitch of the
 * gun's rotate point.
 */
#include "TankFixture.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/battle/world/looks/BoneArrow.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/battle/world/weapons/WeaponController.h"
#include "game/core/common/Constants.h"

#include <cmath>

namespace {

using engine::Vector2;
using engine::Vector3;
using Param = TankParamsManager::TankPhysicalParam;
using Type = DestroybleObject::ObjectType;

constexpr float kStep = 0.02f;

class TankPhysicsTest : public testsupport::TankTest {
protected:
    // The input function given to the tank reads this member at each call, so changing it steers a
    // tank that is already spawned.
    Vector2 input{0.0f, 0.0f};

    // A tank settled on the ground, without drag, so that one step's change of speed is the push alone.
    TankController* Settled(Type type = Type::Vechicle, bool bot = true, int32_t id = 1) {
        TankController* tank = Spawn(
            id, {0.0f, 0.5f, 0.0f}, [this] { return input; }, type, bot);
        Body(tank).SetDrag(0.0f);
        // Time to drop from 0.5 and let the suspension come to rest, so that this motion stays out
        // of the measured steps.
        Rt().RunFor(2.0f);
        return tank;
    }
    void OneStep() { Rt().RunFrames(1, kStep); }
    // The change of forward speed in one step with the drive input, starting at `speed` forward.
    float Push(TankController* tank, float drive, float speed) {
        // Replaces the whole velocity, sideways and vertical parts included, so the step starts
        // from a known state. The drive stays in `input` after the return, and later frames go on
        // using it.
        Body(tank).SetVelocity(tank->GetNode()->Forward() * speed);
        input = {0.0f, drive};
        OneStep();
        return ForwardSpeed(tank) - speed;
    }
    float YawStep(TankController* tank, float turn) {
        input = {turn, 0.0f};
        const float before = tank->GetNode()->EulerAngles().y;
        OneStep();
        // The wrapped difference keeps a step across zero small: from 359.9 to 0.1 degrees is 0.2,
        // not -359.8.
        return engine::Mathf::DeltaAngle(before, tank->GetNode()->EulerAngles().y);
    }
};

TEST_F(TankPhysicsTest, ThePushFallsWithSpeedAndNeedsFourGroundedWheels) {
    Ground();
    TankController* tank = Settled();
    const float maxSpeed = tank->ParamsManager()->GetValue(Param::MaxSpeed);
    // Full input pushes by Acceleration x step per second per kilogram, for one step.
    const float unit = tank->ParamsManager()->GetValue(Param::Acceleration) * kStep * kStep;
    struct Case {
        float drive, speed, factor;
    };
    // The factor is drive x (3 - speed / maxSpeed), with the bracket floored at zero. Half drive
    // from rest gives 1.5 and full drive at twice maxSpeed gives 1; at 3.2 times the bracket would
    // be -0.2 and counts as 0. The last row lies just outside the dead zone, which the next loop
    // tests up to 0.05.
    const Case cases[] = {
        {1.0f, 0.0f, 3.0f},
        {0.5f, 0.0f, 1.5f},
        {1.0f, maxSpeed, 2.0f},
        {1.0f, 2.0f * maxSpeed, 1.0f},
        {1.0f, 3.2f * maxSpeed, 0.0f},
        {-1.0f, 0.5f, -3.0f + 0.5f / maxSpeed},  // reversing at 1 or below pushes at once
        {0.06f, 0.0f, 0.18f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drive << " at " << c.speed);
        EXPECT_NEAR(Push(tank, c.drive, c.speed), unit * c.factor, 2e-3f);
        EXPECT_FALSE(tank->tankPhysics->WheelsStopped());
    }
    for (float drive : {0.0f, 0.05f, -0.05f}) {
        SCOPED_TRACE(drive);
        Push(tank, drive, 0.0f);
        // Push left its drive in `input`, so the tank has had five steps of it by the end: 5 x
        // 0.05 x 3 units, at 0.032 a unit, is the 0.024 named below.
        Rt().RunFrames(4, kStep);
        // A push of 0.05 would have added 0.024 by now.
        EXPECT_NEAR(ForwardSpeed(tank), 0.0f, 5e-3f) << "the dead zone brakes";
        EXPECT_TRUE(tank->tankPhysics->WheelsStopped());
    }
    Push(tank, -1.0f, 5.0f);
    EXPECT_TRUE(tank->tankPhysics->WheelsStopped()) << "reversing above 1 brakes instead of pushing";
    for (const auto& wheel : tank->tankPhysics->wheels)
        EXPECT_FLOAT_EQ(wheel->BrakeTorque(), TankPhysics::BrakeTorque);

    tank->weaponController->SetSniperState(true);
    EXPECT_NEAR(Push(tank, 1.0f, 0.0f), unit * 3.0f * 0.6f, 2e-3f) << "sniper push";
    // RotateSpeed is in radians per second, while YawStep returns degrees per step.
    const float full = tank->ParamsManager()->GetValue(Param::RotateSpeed) * kStep * engine::Mathf::Rad2Deg;
    Body(tank).SetVelocity(Vector3(0.0f));
    EXPECT_NEAR(YawStep(tank, 1.0f), full * 0.45f, 0.02f) << "sniper turn";
    tank->weaponController->SetSniperState(false);
    EXPECT_NEAR(YawStep(tank, -1.0f), -full, 0.02f) << "a bot turns at once, unsmoothed";

    // Three wheels on the ground (a tank on a ridge): the brakes let go and the motor is set, but there is neither
    // push nor turn.
    for (size_t i = 0; i + 3 < tank->tankPhysics->wheels.size(); ++i) {
        engine::Node* lifted = tank->tankPhysics->wheels[i]->GetNode();
        lifted->SetLocalPosition(lifted->LocalPosition() + Vector3(0.0f, 1.5f, 0.0f));
    }
    // The raised wheels need a step to lose contact before the push is measured.
    Rt().RunFrames(2, kStep);
    EXPECT_NEAR(Push(tank, 1.0f, 0.0f), 0.0f, 2e-3f);
    EXPECT_FALSE(tank->tankPhysics->WheelsStopped());
    EXPECT_FLOAT_EQ(tank->tankPhysics->wheels[0]->MotorTorque(), 1.0f);
    EXPECT_NEAR(YawStep(tank, 1.0f), 0.0f, 1e-3f);
}

TEST_F(TankPhysicsTest, ClimbingTakesAQuarterOfThePushOffAtThirtyDegrees) {
    const float rad = 30.0f * engine::Mathf::Deg2Rad;
    // A pitch of -30 degrees raises the +z end, so forward is uphill. The tank is spawned with the
    // same rotation to come down flat on its wheels.
    Ground({60.0f, 2.0f, 60.0f}, 0.0f, {-30.0f, 0.0f, 0.0f});
    TankController* tank = Spawn(
        1, {0.0f, 1.5f, 0.0f}, [this] { return input; }, Type::Vechicle, true, engine::Quat::Euler(-30.0f, 0.0f, 0.0f));
    Body(tank).SetDrag(0.0f);
    // The input is still zero, which brakes the wheels and holds the tank on the slope while it
    // settles. Gravity may go only after that, as it is what presses the wheels to the ground.
    Rt().RunFor(1.0f);
    // Without gravity the slope pulls nothing back; the suspension pushes only along the hull's up.
    Body(tank).SetUseGravity(false);
    const float unit = tank->ParamsManager()->GetValue(Param::Acceleration) * kStep * kStep;
    EXPECT_NEAR(tank->GetNode()->Forward().y, std::sin(rad), 0.02f);
    // Uphill leaves 3 x 0.75 = 2.25 units of push; reversing down the slope gets the plain 3
    // units.
    EXPECT_NEAR(Push(tank, 1.0f, 0.0f), unit * 3.0f * 0.75f, 3e-3f) << "uphill";
    EXPECT_NEAR(Push(tank, -1.0f, 0.0f), -unit * 3.0f, 3e-3f) << "downhill is not helped";
}

TEST_F(TankPhysicsTest, ThePlayersTurnRampsInOverFiveSteps) {
    Ground();
    TankController* tank = Settled(Type::CurrentPlayer, false);
    const float full = tank->ParamsManager()->GetValue(Param::RotateSpeed) * kStep * engine::Mathf::Rad2Deg;
    // Each call is one step and adds 0.2 until 1 is reached, so an extra step in between would
    // shift the row. The first step at half stick turns 0.375 x 0.2 = 0.075 of the full rate.
    const float ramp[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (float expected : ramp) {
        const float yaw = YawStep(tank, 0.5f);
        EXPECT_FLOAT_EQ(tank->tankPhysics->RotateDamping(), expected);
        EXPECT_NEAR(yaw, full * 0.375f * expected, 0.01f) << "half deflection gives 0.375 once ramped";
    }
    YawStep(tank, 0.005f);
    EXPECT_FLOAT_EQ(tank->tankPhysics->RotateDamping(), 0.0f) << "inside the dead zone the ramp restarts";
}

TEST_F(TankPhysicsTest, ThePlayersArrowsFollowTheStick) {
    Ground();
    TankController* tank = Settled(Type::CurrentPlayer, false);
    engine::Node* first = tank->tankPhysics->moveDirectionArrow->GetNode();
    engine::Node* second = tank->tankPhysics->moveDirectionArrow2->GetNode();
    struct Case {
        Vector2 stick;
        bool first, second;
    };
    // The second arrow joins the first while the forward drive is weak: it shows at 0.3 and is
    // gone at 0.31. It also shows for a pure turn, while 0.03 on both axes still counts as a
    // released stick.
    const Case cases[] = {
        {{0.0f, 0.0f}, false, false}, {{0.03f, 0.03f}, false, false}, {{0.0f, 1.0f}, true, false},
        {{0.0f, 0.3f}, true, true},   {{0.0f, 0.31f}, true, false},   {{1.0f, 0.0f}, true, true},
        {{0.0f, -0.2f}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stick.x << ", " << c.stick.y);
        input = c.stick;
        OneStep();
        EXPECT_EQ(first->ActiveSelf(), c.first);
        EXPECT_EQ(second->ActiveSelf(), c.second);
    }

    // Its own input function holds full drive, which shows the first arrow on the player's tank in
    // the third case above, so hidden arrows here come from being a bot.
    TankController* bot = Spawn(
        1, {20.0f, 0.5f, 0.0f}, [] { return Vector2(0.0f, 1.0f); }, Type::Vechicle, true);
    Rt().RunFrames(5, kStep);
    EXPECT_FALSE(bot->tankPhysics->moveDirectionArrow->GetNode()->ActiveSelf());
    EXPECT_FALSE(bot->tankPhysics->moveDirectionArrow2->GetNode()->ActiveSelf());
}

TEST_F(TankPhysicsTest, TheMainGunOnlyPitchesAtItsRateWithinItsLimitsAndTheMachineGunTurns) {
    Ground();
    TankController* tank = Settled();
    WeaponObject* gun = tank->weaponController->Mount(Weapon::WeaponPlace::SpecialGun);
    WeaponObject* machineGun = tank->weaponController->Mount(Weapon::WeaponPlace::Machinegun);
    const float rate = gun->RotateSpeed * kStep;
    // A raised barrel may be reported as 350 degrees; the wrapped difference from 0 makes that
    // -10, so pitch can be compared with the signed limits.
    auto pitch = [&] { return engine::Mathf::DeltaAngle(0.0f, gun->RotatePoint->LocalEulerAngles().x); };
    // Aim high and to the right: the gun lifts (negative pitch) by its rate per step, never turning sideways.
    tank->TargettingTransform->SetRotation(engine::Quat::LookRotation(Vector3(1.0f, 2.0f, 1.0f)));
    float last = pitch();
    for (int i = 0; i < 4; ++i) {
        OneStep();
        EXPECT_NEAR(pitch() - last, -rate, 0.05f) << "step " << i;
        last = pitch();
    }
    Rt().RunFor(2.0f);
    // Raising the gun is negative pitch, so MinAngle.y is the upper stop and MaxAngle.y the lower
    // one.
    EXPECT_NEAR(pitch(), gun->MinAngle.y, 0.01f) << "held at its limit";
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, gun->RotatePoint->LocalEulerAngles().y), 0.0f, 0.05f);
    // The machine gun turns freely toward what lies ahead of the main gun.
    const Vector3 aim = TankCameraControll::GetTargetPoint(gun->FirePoint.Get());
    const Vector3 toAim = engine::Vec3::Normalized(aim - machineGun->FirePoint->Position());
    // 0.9999 is the cosine of about 0.8 degrees, the largest error accepted.
    EXPECT_GT(glm::dot(machineGun->RotatePoint->Forward(), toAim), 0.9999f);
    EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(0.0f, machineGun->RotatePoint->LocalEulerAngles().y)), 1.0f);

    tank->TargettingTransform->SetRotation(engine::Quat::LookRotation(Vector3(0.0f, -1.0f, 1.0f)));
    Rt().RunFor(2.0f);
    EXPECT_NEAR(pitch(), gun->MaxAngle.y, 0.01f) << "and at the other";
}

TEST_F(TankPhysicsTest, AnAimPointOnTheMuzzleKeepsTheGunWhereItIs) {
    Ground();
    TankController* tank = Settled();
    WeaponObject* gun = tank->weaponController->Mount(Weapon::WeaponPlace::SpecialGun);
    auto pitch = [&] { return engine::Mathf::DeltaAngle(0.0f, gun->RotatePoint->LocalEulerAngles().x); };
    tank->TargettingTransform->SetRotation(engine::Quat::LookRotation(Vector3(0.0f, 1.0f, 1.0f)));
    Rt().RunFor(2.0f);
    const float lifted = pitch();
    // Were the gun still level, keeping its rotation and falling back to level would look the
    // same, and the last check would prove nothing.
    ASSERT_LT(lifted, -1.0f);
    // Nothing to aim at but the muzzle itself: the look direction is zero, and the gun keeps its rotation.
    engine::Node* aim = tank->TargettingTransform.Get();
    // Standing back by AUTOTARGET_DISTANCE along its own forward axis puts the point that far
    // ahead of the node exactly on the muzzle.
    aim->SetPosition(gun->FirePoint->Position() - aim->Forward() * Constants::AUTOTARGET_DISTANCE);
    OneStep();
    EXPECT_NEAR(pitch(), lifted, 1e-3f);
}

}  // namespace
