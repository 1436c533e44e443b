/*
 * Plays one physics scene twice, each time on its own runtime, and requires the final poses to
 * match exactly, so state leaking between runs shows up as a difference. The test also checks that
 * bodies moved, since two frozen scenes would match just as well.
 */
#include "PhysicsTestScene.h"

#include "engine/physics/WheelCollider.h"

#include <memory>
#include <vector>

using namespace engine;
using namespace physicstest;

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    // Exact float comparison with no tolerance, so even the smallest drift between runs fails.
    bool operator==(const Pose&) const = default;
};

// A tumbling pile, a driven car and a body pushed about, run for three seconds on a fresh runtime.
std::vector<Pose> RunScene() {
    Runtime rt;
    Ground();
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 12; ++i) {
        // Centres rise by 1.1 per box, from 1.0 to 13.1 for i = 11; the offsets and turns keep the
        // pile from stacking straight.
        RigidBody* b = DynamicBox("box", {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)}, {1, 1, 1}, 5.0f);
        b->GetNode()->SetRotation(Quat::Euler(0, 17.0f * i, 5.0f));
        bodies.push_back(b);
    }
    RigidBody* car = DynamicBox("car", {5, 1.2f, 0}, {2, 0.6f, 4}, 800.0f);
    for (float z : {1.5f, -1.5f})
        for (float x : {-1.0f, 1.0f}) {
            Node* w = Node::Create("wheel", car->GetNode());
            w->SetLocalPosition({x, -0.3f, z});
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->SetRadius(0.4f);
            wheel->SetMotorTorque(300.0f);
            wheel->SetSteerAngle(z > 0 ? 15.0f : 0.0f);
        }
    bodies.push_back(car);
    for (int step = 0; step < 150; ++step) {
        // Fires at steps 0, 10, up to 140: fifteen pushes.
        if (step % 10 == 0) bodies[3]->AddExplosionForce(2000.0f, {0, 0, -2}, 8.0f, 0.5f);
        rt.RunFrames(1, 0.02f);
    }
    std::vector<Pose> poses;
    for (RigidBody* b : bodies)
        poses.push_back({b->Position(), b->Rotation()});
    return poses;
}

}  // namespace

TEST(PhysicsDeterminismTest, IdenticalRunsGiveIdenticalPoses) {
    std::vector<Pose> first = RunScene();
    std::vector<Pose> second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i] == second[i]) << "body " << i;
    // The scene did move: the pile fell and the car drove off.
    EXPECT_LT(first[11].position.y, 10.0f);
    // The car joined the list after the boxes, so back() is its pose, measured from its starting
    // point.
    EXPECT_GT(glm::length(first.back().position - Vector3(5, 1.2f, 0)), 3.0f);
}
