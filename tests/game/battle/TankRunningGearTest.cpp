#include "game/battle/world/looks/BoneArrow.h"
#include "game/battle/world/tank/TankShadowFollower.h"
#include "game/battle/world/tank/TankTrack.h"

#include "TankFixture.h"

#include "engine/core/Runtime.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace {

using engine::Vector3;

class TankRunningGearTest : public testsupport::TankTest {
protected:
    float Pitch(const engine::Node* node) { return engine::Mathf::DeltaAngle(0.0f, node->LocalEulerAngles().x); }

    BoneArrow* Arrow(int bones) {
        engine::Node* node = engine::Node::Create("Arrow");
        node->SetActive(false);
        auto* arrow = node->AddComponent<BoneArrow>();
        for (int i = 0; i < bones; ++i)
            arrow->Bones.emplace_back(engine::Node::Create("Bone" + std::to_string(i), node));
        node->SetActive(true);
        return arrow;
    }
};

TEST_F(TankRunningGearTest, TracksScrollTheBandAndSpinTheWheels) {
    Ground();
    TankController* tank = Spawn(1, {0.0f, 0.5f, 0.0f});
    TankTrack& track = *tank->tankPhysics->rightTrack;
    TankTrack& left = *tank->tankPhysics->leftTrack;
    engine::Node* wheel = track.WheelsMesh[0].Get();
    const float start = Pitch(wheel);
    track.TrackMove(0.0f);
    EXPECT_FLOAT_EQ(Pitch(wheel), start);
    // Radius 0.45: 0.01 of band is -0.45 x 40 x pi x 0.01 degrees of wheel.
    const float spin = -0.45f * 40.0f * engine::Mathf::PI * 0.01f;
    track.TrackMove(0.01f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(start, Pitch(wheel)), spin, 1e-3f);
    EXPECT_FLOAT_EQ(track.BandMaterial()->MainTextureOffset().y, 0.01f);
    const float leftStart = Pitch(left.WheelsMesh[0].Get());
    left.TrackMove(0.01f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(leftStart, Pitch(left.WheelsMesh[0].Get())), -spin, 1e-3f)
        << "the left side spins the other way";

    const auto band = track.BandMaterial();
    track.Init();
    EXPECT_FLOAT_EQ(track.BandMaterial()->MainTextureOffset().y, 0.0f);
    EXPECT_EQ(track.BandMaterial(), band) << "one band material for the tank's life";
    EXPECT_NEAR(engine::Mathf::DeltaAngle(start, Pitch(wheel)), 0.0f, 1e-3f) << "the start angle is kept";

    // A wheel hanging free far below the band leaves its bone at the band's lowest point.
    Body(tank).SetUseGravity(false);
    tank->GetNode()->SetPosition({0.0f, 20.0f, 0.0f});
    track.WheelsCollider[0]->SetSuspensionDistance(1.0f);
    Rt().RunFor(0.1f);
    EXPECT_FLOAT_EQ(track.WheelsPoint[0]->LocalPosition().y, track.WheelMinY());
}

TEST_F(TankRunningGearTest, TheShadowStaysLevelAlongTheHeading) {
    engine::Node* tank = engine::Node::Create("Tank");
    engine::Node* shadow = engine::Node::Create("Shadow", tank);
    shadow->AddComponent<TankShadowFollower>();
    tank->SetRotation(engine::Quat::Euler(-30.0f, 40.0f, 0.0f));
    Rt().RunFrames(2);
    EXPECT_NEAR(shadow->Up().y, 1.0f, 1e-4f);
    EXPECT_NEAR(shadow->EulerAngles().y, 40.0f, 0.01f);
}

TEST_F(TankRunningGearTest, TheArrowLiesOnTheGroundAndShortensOnceOverAKerbOrADrop) {
    Ground({40.0f, 2.0f, 40.0f});
    BoneArrow* arrow = Arrow(4);
    EXPECT_FALSE(arrow->GetNode()->ActiveSelf()) << "hidden until shown";
    Rt().RunFrames(1);

    arrow->Show({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, true);
    EXPECT_TRUE(arrow->GetNode()->ActiveSelf());
    const auto& placed = arrow->BonesPosition();
    const float spacing = std::sqrt(2.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(placed[static_cast<size_t>(i)].y, 0.7f, 1e-4f);
    EXPECT_NEAR(engine::Vec3::Distance(placed[0], placed[1]), spacing, 1e-4f);
    EXPECT_NEAR(placed[2].x, spacing * 0.25f, 1e-4f) << "bending evenly from the start to the end direction";
    // The head turns to its own axis, A + step x 3 = (0.75, 0, 1), so the tip points where the stick steers.
    const Vector3 tip = arrow->Bones[3]->Forward();
    EXPECT_NEAR(tip.x / tip.z, 0.75f, 1e-3f);
    EXPECT_NEAR(tip.y, 0.0f, 1e-4f);

    // A kerb 1 high from z = 2.5 on: the third bone lands on it and the arrow is laid again toward the second.
    engine::Node* kerb = engine::Node::Create("Kerb");
    kerb->SetPosition({0.0f, 0.5f, 12.5f});
    kerb->AddComponent<engine::BoxCollider>(Vector3(40.0f, 1.0f, 20.0f));
    Rt().RunFrames(2);
    arrow->Show({0, 0, 0}, {0, 0, 1}, {0, 0, 1}, true);
    // The third bone (0, 0.7, 2) was the last good one: the end direction becomes it / 4.
    EXPECT_NEAR(placed[1].z, engine::Vec3::Magnitude(Vector3(0.0f, 0.7f, 2.0f)) / 4.0f, 1e-4f)
        << "relaid with the shorter end direction";
    arrow->Show({0, 0, 0}, {0, 0, 1}, {0, 0, 1}, false);
    EXPECT_NEAR(placed[3].y, 1.7f, 1e-4f) << "without rebuilding it lies over the kerb";

    // Bones at z 15, 18, 22.5 and 28.5: beyond the kerb's end at 22.5 there is no ground, so the arrow is laid again
    // with the end direction from the start to the last good bone, (0, 1.7, 7.5).
    arrow->Show({0, 0, 15}, {0, 0, 1}, {0, 0, 3}, true);
    const float relaid = engine::Vec3::Magnitude(Vector3(0.0f, 1.7f, 7.5f));
    EXPECT_NEAR(placed[1].z, 15.0f + relaid, 1e-4f);
    // The second layout never restarts: the bones past the edge keep their computed heights.
    EXPECT_NEAR(placed[2].y, 1.7f + (1.7f / 4.0f) * relaid, 1e-3f);
}

}  // namespace
