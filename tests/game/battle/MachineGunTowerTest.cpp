/*
 * Places gun posts among buildings and checks which target they choose, how they time their bursts
 * and how a vehicle's gun turns. Targets come from the list given to the post, and the gun works
 * by itself as simulated time runs. Both kinds of gun share one builder, which sets the gun point
 * and the target list before the post wakes.
 */
#include "MapObjectFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/vehicles/MachineGunTower.h"
#include "game/battle/world/vehicles/ShootingVechicle.h"

#include <cmath>
#include <vector>

namespace {

using testsupport::MapObjectTest;

class MachineGunTowerTest : public MapObjectTest {
protected:
    Building* Target(const engine::Vector3& at) {
        auto* target = Make<Building>("Target", nullptr, [&](Building& b) {
            b.GetNode()->SetPosition(at);
            b.GetNode()->AddComponent<engine::BoxCollider>(engine::Vector3(2.0f));
        });
        target->Init();
        return target;
    }
    // The post shares its node with a Building, which is initialised last, once the node is active
    // and the gun and targets are set.
    template <class T>
    T* Post(const std::vector<engine::Ref<MapActiveObject>>& targets) {
        engine::Node* node = engine::Node::Create("Post");
        node->SetActive(false);
        node->AddComponent<Building>();
        engine::Node* gun = engine::Node::Create("Gun", node);
        gun->SetLocalPosition({0.0f, 0.0f, 1.5f});
        auto* post = node->AddComponent<T>();
        post->gunPosition = gun;
        post->targets = targets;
        node->SetActive(true);
        node->GetComponent<Building>()->Init();
        return post;
    }
};

TEST_F(MachineGunTowerTest, TheNearestListedObjectWinsAndALaterOneWinsATie) {
    Building* near = Target({0, 0, 10});
    Building* tie = Target({10, 0, 0});
    Building* far = Target({0, 0, 50});
    // Both near and tie stand 10 from the post, so the later entry wins. Distance must be taken
    // from the post: from the gun, 1.5 ahead, near would be 8.5 away and win. The null entry has
    // to be skipped.
    auto* post = Post<MachineGunTower>({far, near, nullptr, tie});
    Frames(1);
    const auto [node, position] = post->GetActiveNearestTarget();
    EXPECT_EQ(node, tie->GetNode());
    EXPECT_EQ(position, tie->position());
    // At 150 the only listed target is out of range, so none is returned.
    post->targets = {Target({0, 0, 150})};
    EXPECT_EQ(post->GetActiveNearestTarget().first, nullptr);
}

TEST_F(MachineGunTowerTest, BurstsOfThreeWithTwoSecondsBetweenAndNoShotThroughCover) {
    Building* target = Target({0, 0, 20});
    auto* post = Post<MachineGunTower>({target});
    Rt().RunFor(1.0f);
    EXPECT_EQ(post->ShotsFired(), 3);
    Rt().RunFor(2.0f);
    EXPECT_EQ(post->ShotsFired(), 6);
    const engine::Vector3 miss = post->LastAim() - target->position();
    EXPECT_LE(glm::abs(miss.x), MachineGunTower::ScatterRange);

    engine::Node* wall = engine::Node::Create("Wall");
    wall->SetPosition({0, 0, 10});
    wall->AddComponent<engine::BoxCollider>(engine::Vector3(10.0f, 10.0f, 1.0f));
    // Three seconds is longer than the pause between bursts, so a burst would have come due if the
    // wall did not block the line to the target.
    Rt().RunFor(3.0f);
    EXPECT_EQ(post->ShotsFired(), 6);
}

TEST_F(MachineGunTowerTest, AVehicleGunSwingsOnlyAboutItsFreeAxis) {
    Building* target = Target({20, 5, 20});
    auto* post = Post<ShootingVechicle>({target});
    post->gunRotatePoint = post->gunPosition;
    post->gunRotateX = true;
    post->Init();
    Rt().RunFor(2.0f);
    const engine::Vector3 angles = post->gunRotatePoint->LocalEulerAngles();
    // The gun stands 1.5 ahead of the post.
    EXPECT_NEAR(angles.y, glm::degrees(std::atan2(20.0f, 18.5f)), 0.5f);
    EXPECT_NEAR(angles.x, 0.0f, 0.01f);
    EXPECT_NEAR(angles.z, 0.0f, 0.01f);
}

}  // namespace
