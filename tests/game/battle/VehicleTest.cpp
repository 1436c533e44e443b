/*
 * Tests a map vehicle and the driver that steers it, mostly by calling single steps instead of
 * letting the game run. The driver follows waypoints, backs up when stuck, steers round obstacles
 * or chases a target, and the vehicle turns direction, gas, brake and steering into wheel torques
 * and angles. Several tests first run 1.1 seconds so that the setup of both can finish. Stepping
 * by hand keeps the numbers exact, while the last test drives a whole route on a baked navigation
 * mesh.
 */
#include "MapObjectFixture.h"

#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/mapobjects/CollisionTree.h"
#include "game/battle/world/mapobjects/DestroyblePart.h"
#include "game/battle/world/vehicles/Vehicle.h"
#include "game/content/MapObjectTemplates.h"

namespace {

using testsupport::MapObjectTest;
using AIType = Tavro_AICarController::AIType;

class VehicleTest : public MapObjectTest {
protected:
    VehicleTest() { Korvalde::Content::RegisterMapObjectTemplates(engine::Resources::Get()); }

    // The map's vehicle, woken under an inactive holder so that its route is known when it sets up.
    Vehicle* MakeVehicle(const std::vector<engine::Vector3>& route, Vehicle::RunDirection direction) {
        // The template is instantiated under the inactive holder so that Waypoints and Direction
        // are set before anything wakes; activating earlier would wake the vehicle without a
        // route. Waypoints keep the order of the route, so the driver's cursor can be read as an
        // index into it, and an empty route gives an empty container. The holder is the vehicle's
        // parent, so destroying it removes the vehicle and its waypoints together.
        engine::Node* holder = engine::Node::Create("Map");
        holder->SetActive(false);
        auto* container = holder->AddComponent<Tavro_AIWaypointsContainer>();
        for (size_t i = 0; i < route.size(); ++i) {
            engine::Node* point = engine::Node::Create("Waypoint" + std::to_string(i), holder);
            point->SetPosition(route[i]);
            container->waypoints.emplace_back(point);
        }
        auto* vehicle = engine::Resources::Get().Instantiate("Prefab/Map/Vehicle", holder)->GetComponent<Vehicle>();
        vehicle->Waypoints = container;
        vehicle->Direction = direction;
        holder->SetActive(true);
        vehicle->Init();
        return vehicle;
    }
    static Tavro_AICarController* Driver(Vehicle* vehicle) {
        return vehicle->GetNode()->GetComponent<Tavro_AICarController>();
    }
    static engine::WheelCollider& Wheel(Vehicle* vehicle) { return *vehicle->RearWheels.front(); }
};

TEST_F(VehicleTest, EngineAndBrakeFollowTheDriveDirectionAgainstTheRoll) {
    struct Case {
        int32_t direction;
        float velocity;  // along the vehicle's forward axis, m/s
        float torque, brake;
    };
    // 10 m/s is 36 km/h: the curve gives 0.64 of the torque there.
    const Case cases[] = {
        {1, 10.0f, 320.0f, 250.0f}, {1, -10.0f, 0.0f, 500.0f}, {-1, -10.0f, -320.0f, 250.0f},
        {-1, 10.0f, 0.0f, 500.0f},  {1, 0.0f, 500.0f, 250.0f}, {-1, 0.0f, -500.0f, 250.0f},
    };
    Vehicle* vehicle = MakeVehicle({}, Vehicle::RunDirection::Stay);
    // Round numbers make the table easy to follow: full gas at 10 m/s gives 500 * 0.64 = 320, and
    // half brake gives 500 * 0.5 = 250. When the vehicle rolls against its drive direction, gas
    // gives no torque and the full 500 brakes, although the brake input is still 0.5.
    vehicle->Acceleration = 500.0f;
    vehicle->BrakeForce = 500.0f;
    Rt().RunFor(1.1f);
    ASSERT_TRUE(vehicle->CanMove());
    for (const Case& c : cases) {
        vehicle->rigidbody()->SetVelocity(vehicle->forward() * c.velocity);
        // The vehicle's own step runs after the velocity is set and before the inputs arrive, so
        // that they are judged at the case's speed. It is called directly because a physics step
        // could change that speed.
        vehicle->FixedUpdate();
        vehicle->SetDirection(c.direction);
        vehicle->SetGasInput(1.0f);
        vehicle->SetBrakeInput(0.5f);
        EXPECT_NEAR(Wheel(vehicle).MotorTorque(), c.torque, 0.5f) << c.direction << " " << c.velocity;
        EXPECT_NEAR(Wheel(vehicle).BrakeTorque(), c.brake, 0.01f) << c.direction << " " << c.velocity;
    }
    vehicle->SetSteerInput(-0.5f);
    // Negative input gives a negative angle, here half of a 45 degree lock.
    EXPECT_FLOAT_EQ(vehicle->FrontWheels.front()->SteerAngle(), -22.5f);
}

TEST_F(VehicleTest, CollisionsDamageFromAnImpulseOf9000AndHitOnlyObjectsWithoutABody) {
    struct Case {
        float impulse;
        float damage;
    };
    // Just under the threshold costs nothing, 9000 costs one point, and 6000 more adds two. The
    // crate has 0.5 health, so even one point destroys it and it survives only the 8999 case.
    for (const Case& c : {Case{8999.0f, 0.0f}, Case{9000.0f, 1.0f}, Case{15000.0f, 3.0f}}) {
        Vehicle* vehicle = MakeVehicle({}, Vehicle::RunDirection::Stay);
        auto* obstacle = Make<CollisionTree>("Crate", nullptr, [](CollisionTree& o) {
            o.MaxHealth = 0.5f;
            o.GetNode()->AddComponent<engine::BoxCollider>(engine::Vector3(1.0f));
        });
        obstacle->Init();
        // The collision is built by hand and passed straight to the handler, so the impulse is
        // exact and no physics step is needed. The same object is used again below with another
        // collider and keeps its impulse.
        engine::Collision collision;
        collision.collider = obstacle->GetNode()->GetComponent<engine::Collider>();
        collision.impulse = {0.0f, 0.0f, c.impulse};
        collision.contacts.push_back({});
        vehicle->OnCollisionEnter(collision);
        EXPECT_FLOAT_EQ(vehicle->GetHealth(), vehicle->MaxHealth - c.damage) << c.impulse;
        EXPECT_EQ(obstacle->isActive(), c.damage < 0.5f) << c.impulse;

        // Objects with a body of their own (tanks, other vehicles) take no contact damage from it.
        Vehicle* other = MakeVehicle({}, Vehicle::RunDirection::Stay);
        collision.collider = other->GetNode()->GetComponent<engine::Collider>();
        vehicle->OnCollisionEnter(collision);
        EXPECT_FLOAT_EQ(other->GetHealth(), other->MaxHealth);

        // Nor through a hit zone of theirs, once the zone has found its owner.
        engine::Node* zoneNode = engine::Node::Create("Hull");
        zoneNode->SetParent(other->GetNode());
        zoneNode->AddComponent<engine::BoxCollider>(engine::Vector3(1.0f));
        zoneNode->AddComponent<DestroyblePart>();
        Frames();
        collision.collider = zoneNode->GetComponent<engine::Collider>();
        vehicle->OnCollisionEnter(collision);
        EXPECT_FLOAT_EQ(other->GetHealth(), other->MaxHealth) << "through its hit zone";
    }
}

TEST_F(VehicleTest, RouteModesTurnCircleOrStopAtTheEnd) {
    struct Case {
        AIType mode;
        std::vector<int32_t> visits;  // the waypoint the vehicle stands at, step by step
        std::vector<int32_t> cursor;  // where the driver heads next
        int laps;
        bool enabledAfter;
    };
    // Circle goes from the last waypoint to the first, Return turns round at both ends, and OnWay
    // moves the cursor to 3, one past the last index, and switches the driver off. In the Return
    // case the lap count must stay at one although the walk turns twice, at waypoint 2 and again
    // at 0.
    const Case cases[] = {
        {AIType::CircleWaypoints, {0, 1, 2, 0}, {1, 2, 0, 1}, 1, true},
        {AIType::ReturnWaypoints, {0, 1, 2, 1, 0, 1}, {1, 2, 1, 0, 1, 2}, 1, true},
        {AIType::OnWayWaypoints, {0, 1, 2}, {1, 2, 3}, 1, false},
    };
    const std::vector<engine::Vector3> route{{0, 0, 0}, {0, 0, 100}, {0, 0, 200}};
    for (const Case& c : cases) {
        Vehicle* vehicle = MakeVehicle(route, Vehicle::RunDirection::Circle);
        Rt().RunFor(1.1f);
        Tavro_AICarController* driver = Driver(vehicle);
        ASSERT_TRUE(driver->initialized());
        driver->_AIType = c.mode;
        int laps = 0;
        driver->OnLapComplete = [&] { ++laps; };
        for (size_t i = 0; i < c.visits.size(); ++i) {
            // Placing the vehicle at a waypoint replaces the drive there, and one call of
            // Navigation then moves the cursor on by one step. The vehicle is put 5 above the
            // point, so a height difference of that size must still count as arrival.
            vehicle->GetNode()->SetPosition(route[static_cast<size_t>(c.visits[i])] + engine::Vector3(0, 5, 0));
            driver->Navigation();
            EXPECT_EQ(driver->currentWaypoint, c.cursor[i]) << static_cast<int>(c.mode) << " step " << i;
        }
        EXPECT_EQ(laps, c.laps) << static_cast<int>(c.mode);
        EXPECT_EQ(driver->Enabled(), c.enabledAfter) << static_cast<int>(c.mode);
        if (!c.enabledAfter) {
            EXPECT_FLOAT_EQ(driver->gasInput(), 0.0f);
            EXPECT_FLOAT_EQ(driver->brakeInput(), 1.0f);
        }
    }
}

TEST_F(VehicleTest, AStuckVehicleBacksUpForAtMostTwoSeconds) {
    Ground();
    Vehicle* vehicle = MakeVehicle({{0, 0, 0}, {0, 0, 100}}, Vehicle::RunDirection::OneWay);
    Rt().RunFor(1.1f);
    Tavro_AICarController* driver = Driver(vehicle);
    // Switched on afresh: the unsticking clock starts at zero.
    driver->SetEnabled(false);
    driver->SetEnabled(true);
    ASSERT_LT(vehicle->speed(), 5.0f);
    // Each call of Resetting counts as one fixed step. After two seconds at low speed the
    // direction flips to -1, and after two more it flips back and the clock is cleared.
    const float step = engine::Time::FixedDeltaTime();
    int steps = 0;
    while (vehicle->direction() == 1 && steps < 1000) {
        driver->Resetting();
        ++steps;
    }
    EXPECT_NEAR(steps * step, 2.0f, step * 1.5f);
    // The step count carries on from the first loop, so the second check expects 4 seconds in all.
    // The limit of 1000 steps ends either loop if the direction never flips.
    while (vehicle->direction() == -1 && steps < 1000) {
        driver->Resetting();
        ++steps;
    }
    EXPECT_NEAR(steps * step, 4.0f, step * 1.5f);
    EXPECT_FLOAT_EQ(driver->resetTime(), 0.0f);
}

TEST_F(VehicleTest, AVehicleBackingTowardsItsPathDrivesOnOnceThePathLiesAhead) {
    Ground();
    Vehicle* vehicle = MakeVehicle({{0, 0, 0}, {0, 0, 100}}, Vehicle::RunDirection::Circle);
    Rt().RunFor(1.1f);
    Tavro_AICarController* driver = Driver(vehicle);
    ASSERT_NE(driver->navigator(), nullptr);
    engine::Node* navigator = driver->navigator()->GetNode();
    auto face = [&](float sign) {
        // Points the navigator along or against the vehicle's forward axis, which stands for the
        // direction of the path, and then lets the driver decide once.
        navigator->SetRotation(engine::Quat::LookRotation(vehicle->forward() * sign, engine::Vec3::Up));
        driver->Navigation();
    };
    face(-1.0f);
    EXPECT_EQ(vehicle->direction(), -1) << "the path lies behind: it backs up";
    face(1.0f);
    EXPECT_EQ(vehicle->direction(), 1) << "the path lies ahead again: it drives on";

    // A back-up to get unstuck is the unsticking rule's to end, wherever the path lies.
    driver->SetEnabled(false);
    driver->SetEnabled(true);
    while (vehicle->direction() == 1 && driver->resetTime() < 3.0f)
        driver->Resetting();
    ASSERT_EQ(vehicle->direction(), -1);
    face(1.0f);
    EXPECT_EQ(vehicle->direction(), -1);
}

TEST_F(VehicleTest, ObstacleRaysSteerAwayAndANearOneOverridesTheRoute) {
    struct Case {
        engine::Vector3 wall;  // centre of a 4 x 3 x 1 box ahead of a vehicle at the origin facing +z
        float minInput, maxInput;
        bool ignoreWaypoint;
    };
    // The boxes span x from 2 to 6 and from -4.5 to -0.5, so the second reaches almost to the
    // vehicle's centre line. Negative ray input steers left and positive steers right.
    const Case cases[] = {
        {{4.0f, 1.0f, 10.0f}, -0.5f, -0.05f, false},  // only the wide right ray: a gentle turn left
        {{-2.5f, 1.0f, 10.0f}, 0.6f, 1.2f, true},     // in the tight left ray as well: a hard turn right
    };
    Ground();
    for (const Case& c : cases) {
        Vehicle* vehicle = MakeVehicle({}, Vehicle::RunDirection::Stay);
        engine::Node* wall = engine::Node::Create("Wall");
        wall->SetPosition(c.wall);
        wall->AddComponent<engine::BoxCollider>(engine::Vector3(4.0f, 3.0f, 1.0f));
        Tavro_AICarController* driver = Driver(vehicle);
        driver->FixedRaycasts();
        EXPECT_TRUE(driver->raycasting()) << c.wall.x;
        EXPECT_GE(driver->rayInput(), c.minInput) << c.wall.x;
        EXPECT_LE(driver->rayInput(), c.maxInput) << c.wall.x;
        EXPECT_EQ(driver->ignoreWaypointNow(), c.ignoreWaypoint) << c.wall.x;
        engine::Destroy(wall);
        engine::Destroy(vehicle->GetNode()->Parent());
        Frames(1);
    }
}

TEST_F(VehicleTest, ATurretTargetStopsAPassiveVehicleAndSendsAnAggressiveOneChasing) {
    Ground();
    auto* target = Make<Building>("Target", nullptr, [](Building& b) {
        b.MaxHealth = 100.0f;
        b.GetNode()->SetPosition({0.0f, 1.0f, 30.0f});
        b.GetNode()->AddComponent<engine::BoxCollider>(engine::Vector3(2.0f));
    });
    target->Init();
    WorldController::EnemyTargets = {target};
    for (auto behavior : {Vehicle::AgroBehavior::Passive, Vehicle::AgroBehavior::Agressive}) {
        // Built here rather than through MakeVehicle because the turret, the side and the
        // behaviour must be in place before the holder wakes the vehicle. No route is given, so
        // the chase has to work without one.
        engine::Node* holder = engine::Node::Create("Map");
        holder->SetActive(false);
        auto* vehicle = engine::Resources::Get().Instantiate("Prefab/Map/Vehicle", holder)->GetComponent<Vehicle>();
        vehicle->GetNode()->AddComponent<ShootingEnemy>();
        vehicle->MyFaction = DestroybleObject::Faction::Enemy;
        vehicle->Behavior = behavior;
        holder->SetActive(true);
        vehicle->Init();
        Rt().RunFor(2.5f);
        ASSERT_TRUE(vehicle->followTarget()) << static_cast<int>(behavior);
        if (behavior == Vehicle::AgroBehavior::Passive) {
            EXPECT_FLOAT_EQ(Wheel(vehicle).MotorTorque(), 0.0f);
            EXPECT_FLOAT_EQ(Wheel(vehicle).BrakeTorque(), vehicle->BrakeForce);
        } else {
            Tavro_AICarController* driver = Driver(vehicle);
            ASSERT_NE(vehicle->targetObject(), nullptr);
            EXPECT_EQ(vehicle->targetObject()->Name(), "Target_" + vehicle->GetNode()->Name());
            EXPECT_EQ(driver->targetChase.Get(), vehicle->targetObject());
            EXPECT_EQ(driver->_AIType, AIType::ChasePlayer);
            EXPECT_TRUE(driver->Enabled());
        }
        engine::Destroy(holder);
        Frames(1);
    }
}

TEST_F(VehicleTest, AVehicleWithoutACentreStillFinishesDyingAndIsReported) {
    WatchDeathReports();
    Vehicle* vehicle = MakeVehicle({}, Vehicle::RunDirection::Stay);
    // Without a centre, any step of dying that wants its position has nothing to use. No time runs
    // after Hit, so the hiding, the report and the swap to the broken model must be complete when
    // it returns.
    vehicle->CenterTransform = nullptr;
    vehicle->Hit(1000.0f, vehicle->position(), engine::Vec3::Zero, nullptr, Weapon::WeaponType::Maingun, false);
    EXPECT_FALSE(vehicle->isActive());
    EXPECT_EQ(Reports(vehicle), 1u);
    EXPECT_FALSE(vehicle->NormalObject->ActiveSelf());
    EXPECT_TRUE(vehicle->BrokenObject->ActiveSelf());
    EXPECT_FALSE(vehicle->FrontWheels.front()->GetNode()->ActiveSelf());
}

TEST_F(VehicleTest, AVehicleDrivesItsRouteOnABakedMapAndStopsAtItsEnd) {
    engine::BoxCollider* ground = Ground({300.0f, 2.0f, 300.0f});
    // The ground gets its layer and NavStatic before the bake, which needs them in place, and the
    // vehicle is made once the mesh exists.
    ground->GetNode()->SetLayer(0);
    ground->GetNode()->AddComponent<engine::NavStatic>();
    engine::NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    settings.cellHeight = 0.2f;
    ASSERT_TRUE(engine::NavMeshService::Get().BakeScene(settings));

    Vehicle* vehicle = MakeVehicle({{0, 0, 0}, {0, 0, 50}, {30, 0, 110}}, Vehicle::RunDirection::OneWay);
    Tavro_AICarController* driver = Driver(vehicle);
    driver->nextWaypointPassRadius = 8;
    // The route is 50 plus about 67 metres long, so 40 seconds ask for an average of roughly 3
    // m/s. The vehicle may stop away from the last point, since a waypoint counts as passed within
    // a radius of 8 and braking takes some distance; the check allows 20.
    Rt().RunFor(40.0f);
    EXPECT_FALSE(driver->Enabled());
    const engine::Vector3 end = vehicle->position();
    EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(30.0f, 110.0f)), 20.0f) << end.x << " " << end.z;
    EXPECT_LT(glm::length(vehicle->rigidbody()->Velocity()), 0.5f);
}

}  // namespace
