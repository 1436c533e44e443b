#include "tests/game/battle/TankFixture.h"

#include "engine/core/Runtime.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/core/tables/TechnologiesList.h"

#include <cmath>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;
using Param = TankParamsManager::TankPhysicalParam;

class TankDrivingScenario : public testsupport::TankTest {
protected:
    Vector2 input{0.0f, 0.0f};
    TankPhysics::GetMoveDirection Stick() {
        return [this] { return input; };
    }
    float Yaw(TankController* tank) const { return tank->GetNode()->EulerAngles().y; }
    // The technology levels of a tank with only its Track technology at `level`.
    static std::vector<int32_t> TrackLevel(int32_t level) {
        const auto& catalogue = TechnologiesList::Instance().Technologies;
        std::vector<int32_t> levels(catalogue.size(), 0);
        for (size_t i = 0; i < catalogue.size(); ++i)
            if (catalogue[i].TechnoType == Technology::Type::Track) levels[i] = level;
        return levels;
    }
};

TEST_F(TankDrivingScenario, ACatalogueTankReachesItsTopSpeedStopsAndTurnsOnTheSpot) {
    Ground({3000.0f, 2.0f, 3000.0f});
    for (int32_t id : {0, 1, 3}) {
        SCOPED_TRACE(id);
        TankController* tank = Spawn(id, {40.0f * static_cast<float>(id), 0.5f, 0.0f}, Stick());
        const float maxSpeed = tank->ParamsManager()->GetValue(Param::MaxSpeed);
        input = {0.0f, 0.0f};
        Rt().RunFor(1.5f);
        EXPECT_TRUE(tank->tankPhysics->WheelsStopped());

        input = {0.0f, 1.0f};
        Rt().RunFor(3.0f);
        EXPECT_GT(ForwardSpeed(tank), 0.6f * maxSpeed) << "accelerating";
        Rt().RunFor(17.0f);
        EXPECT_NEAR(ForwardSpeed(tank), maxSpeed, 0.05f * maxSpeed) << "top speed on flat ground";
        EXPECT_NEAR(tank->GetNode()->Up().y, 1.0f, 0.01f);

        input = {0.0f, 0.0f};
        Rt().RunFor(4.0f);
        EXPECT_LT(engine::Vec3::Magnitude(Body(tank).Velocity()), 0.2f) << "stopped under brake";

        const Vector3 before = tank->GetNode()->Position();
        const float yaw = Yaw(tank);
        input = {1.0f, 0.0f};
        Rt().RunFor(2.0f);
        const float turned = engine::Mathf::DeltaAngle(yaw, Yaw(tank));
        const float expected = 2.0f * tank->ParamsManager()->GetValue(Param::RotateSpeed) * engine::Mathf::Rad2Deg;
        EXPECT_NEAR(turned, expected, 0.1f * expected) << "turns right at its rotate speed";
        EXPECT_LT(engine::Vec3::Distance(before, tank->GetNode()->Position()), 0.5f) << "on the spot";
        input = {0.0f, 0.0f};
        engine::Destroy(tank->GetNode());
        Rt().RunFrames(1);
    }
}

// The push per kilogram is fixed by the driving model (80 x Mobility x 3 at rest, less 17 % on this slope), so it
// beats the slope's pull of 3.36 per kilogram only past Mobility 0.85: the tanks of Mobility 1 and more climb as they
// leave the catalogue; the heavy ones need the Track technology, whose levels add 0.05 Mobility each. At 0.85 (the
// first level on a Mobility 0.8 tank) a tank barely creeps up; the second level, or the first on a 0.85 tank, climbs.
TEST_F(TankDrivingScenario, TanksClimbATwentyDegreeSlope) {
    Ground({3000.0f, 2.0f, 3000.0f});
    const float angle = 20.0f;
    const float rad = angle * engine::Mathf::Deg2Rad;
    struct Case {
        int32_t id;
        int32_t track;  // the Track technology's level
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {7, 0}, {4, 1}, {3, 2}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tank " << c.id << ", Track level " << c.track);
        // A ramp rising along +Z, its foot at z = 0 of its lane.
        x += 30.0f;
        engine::BoxCollider* ramp = Ground({20.0f, 1.0f, 80.0f}, 0.0f, {-angle, 0.0f, 0.0f});
        ramp->GetNode()->SetPosition({x, std::sin(rad) * 40.0f - 0.5f * std::cos(rad), std::cos(rad) * 40.0f});
        input = {0.0f, 1.0f};
        TankController* tank = Spawn(c.id, {x, 0.5f, -15.0f}, Stick(), DestroybleObject::ObjectType::CurrentPlayer,
                                     false, engine::Quat::Identity(), TrackLevel(c.track));
        Rt().RunFor(12.0f);
        const float height = tank->GetNode()->Position().y;
        EXPECT_GT(height, 4.0f) << "well up the ramp";
        Rt().RunFor(3.0f);
        EXPECT_GT(tank->GetNode()->Position().y, height + 0.5f) << "still climbing";
        EXPECT_GT(ForwardSpeed(tank), 0.5f);
        engine::Destroy(tank->GetNode());
        Rt().RunFrames(1);
    }
}

TEST_F(TankDrivingScenario, ATankOnItsRoofIsFlaggedForHelpAndThenLosesHealth) {
    Ground();
    TankController* tank = Spawn(1, {0.0f, 3.0f, 0.0f}, Stick(), DestroybleObject::ObjectType::CurrentPlayer, false,
                                 engine::Quat::Euler(0.0f, 0.0f, 180.0f));
    const float full = tank->RawHealth();
    Rt().RunFor(1.0f);
    EXPECT_LT(tank->GetNode()->Up().y, -0.9f) << "lies on its roof";
    EXPECT_TRUE(TankRecover::NeedHelp);
    EXPECT_FLOAT_EQ(tank->RawHealth(), full) << "no damage in the first 1.5 seconds";
    Rt().RunFor(2.5f);
    EXPECT_LT(tank->RawHealth(), full - 10.0f) << "then 5 per second, doubled for the player";
    EXPECT_GT(tank->RawHealth(), full - 30.0f);
}

}  // namespace
