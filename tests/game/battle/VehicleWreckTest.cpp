/*
 * Kills a vehicle high in the air, with no ground made below it, and checks that the fire shown at
 * its death falls with it. The fire is looked up in the shared pool of Vechicle explosions, and
 * its position is compared with the vehicle's centre after some time has passed.
 */
#include "WeaponsFixture.h"

#include "engine/data/Resources.h"
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"
#include "game/battle/world/vehicles/Vehicle.h"
#include "game/content/MapObjectTemplates.h"

#include <gtest/gtest.h>

namespace {

using Kind = ExplosionController::ExplosionType;

class VehicleWreckTest : public testsupport::WeaponsTest {
protected:
    VehicleWreckTest() { Korvalde::Content::RegisterMapObjectTemplates(engine::Resources::Get()); }

    Vehicle* MakeVehicle(const engine::Vector3& at) {
        engine::Node* holder = engine::Node::Create("Map");
        holder->SetActive(false);
        auto* container = holder->AddComponent<Tavro_AIWaypointsContainer>();
        auto* vehicle = engine::Resources::Get().Instantiate("Prefab/Map/Vehicle", holder)->GetComponent<Vehicle>();
        vehicle->GetNode()->SetPosition(at);
        vehicle->Waypoints = container;
        vehicle->Direction = Vehicle::RunDirection::Stay;
        holder->SetActive(true);
        vehicle->Init();
        return vehicle;
    }
    static Explosion* ShownFire() {
        Explosion* shown = nullptr;
        // Gives the last active entry of the pool, or null when none is shown, so it suits a test
        // with one fire at a time.
        for (auto& e : ExplosionController::Pool(Kind::Vechicle)->list)
            if (e->GetNode()->ActiveSelf()) shown = e.Get();
        return shown;
    }
};

// The wreck keeps moving after its death (here it falls), and its fire must go with it rather than burn in the air
// where it died.
TEST_F(VehicleWreckTest, AWrecksFireFollowsTheFallingVehicle) {
    Vehicle* vehicle = MakeVehicle({0.0f, 50.0f, 0.0f});
    Rt().RunFor(0.1f);
    vehicle->Hit(1.0e6f, vehicle->center(), engine::Vec3::Zero, nullptr, Weapon::WeaponType::Maingun, false);
    const engine::Vector3 diedAt = vehicle->CenterTransform->Position();
    Rt().RunFor(0.6f);
    Explosion* fire = ShownFire();
    ASSERT_NE(fire, nullptr);
    const engine::Vector3 now = vehicle->CenterTransform->Position();
    // Guards the check below: with a wreck that had barely moved, a fire left behind would pass
    // too. Free fall at 9.8 m/s² covers about 1.8 metres in 0.6 seconds.
    ASSERT_GT(glm::length(now - diedAt), 0.5f);
    EXPECT_LT(glm::length(fire->GetNode()->Position() - now), 0.3f);
}

}  // namespace
