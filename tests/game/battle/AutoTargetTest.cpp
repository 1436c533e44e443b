/*
 * Checks how a target is picked from a list of candidates: by the static cone search a turret
 * uses, by the player's check, which keeps its results in a controller component, and by the
 * lookup from a collider to the object that owns it. The tests place recorders around an aim node
 * that faces along +z and compare the object returned or kept. The player's check and the collider
 * lookup read static lists of WorldController, so a test fills those before it calls them.
 */
#include "WeaponsFixture.h"

#include "game/battle/world/weapons/AutoTargetController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Faction = DestroybleObject::Faction;
using testsupport::HitRecorder;

class AutoTargetTest : public testsupport::WeaponsTest {
protected:
    AutoTargetTest() {
        aim = engine::Node::Create("Aim");
        // The height has to match the 50 used in At, or the distance and angle a test asks for
        // would no longer be the real ones.
        aim->SetPosition({0, 50, 0});
    }

    // A target `distance` away at `degrees` to the right of the aim, level with it.
    HitRecorder* At(float distance, float degrees, Faction faction = Faction::Enemy) {
        // Degrees count from +z towards +x: 90 degrees at distance 100 gives (100, 50, 0), and a
        // negative angle lies to the left.
        const float r = glm::radians(degrees);
        return Target({distance * std::sin(r), 50, distance * std::cos(r)}, faction);
    }
    static std::vector<engine::Ref<MapActiveObject>> List(std::initializer_list<MapActiveObject*> objects) {
        // The order of the arguments is kept, because the search settles equal scores by list
        // order.
        std::vector<engine::Ref<MapActiveObject>> out;
        for (auto* o : objects)
            out.emplace_back(o);
        return out;
    }

    engine::Node* aim = nullptr;
};

TEST_F(AutoTargetTest, TheTurretConeNarrowsWithDistance) {
    // At 100 units the edge of the cone lies between 25 and 25.2 degrees. The range itself is
    // excluded: with a range of 300 a target at 299 is taken and one at 300 is not. Being close
    // does not help a target that is behind, as the two cases at 50 units show.
    struct Case {
        float distance, degrees;
        bool taken;
    } cases[] = {
        {100.0f, 20.0f, true}, {100.0f, 25.0f, true}, {100.0f, 25.2f, false}, {250.0f, 10.0f, true},
        {300.0f, 0.0f, false}, {299.0f, 0.0f, true},  {50.0f, 100.0f, false}, {50.0f, 180.0f, false},
    };
    for (const Case& c : cases) {
        HitRecorder* target = At(c.distance, c.degrees);
        EXPECT_EQ(AutoTargetController::GetTarget(aim, List({target}), 300.0f, nullptr), c.taken ? target : nullptr)
            << c.distance << " at " << c.degrees;
        engine::Destroy(target->GetNode());
        Frames();
    }
}

TEST_F(AutoTargetTest, TheTurretTakesTheLowestScoreTheFirstOfEqualsAndNeverItself) {
    HitRecorder* wide = At(100.0f, 15.0f);
    HitRecorder* left = At(100.0f, -5.0f);
    HitRecorder* right = At(100.0f, 5.0f);
    // Left and right are equally far and 5 degrees off on either side, so they score the same and
    // the one listed first wins. Swapping them in the next call swaps the result.
    EXPECT_EQ(AutoTargetController::GetTarget(aim, List({wide, left, right}), 300.0f, nullptr), left);
    EXPECT_EQ(AutoTargetController::GetTarget(aim, List({wide, right, left}), 300.0f, nullptr), right);
    // The last argument is the object to leave out, here the winner of the first call.
    EXPECT_EQ(AutoTargetController::GetTarget(aim, List({wide, left, right}), 300.0f, left), right);
    // A hidden object stays in the list but is passed over.
    left->Hide();
    EXPECT_EQ(AutoTargetController::GetTarget(aim, List({wide, left, right}), 300.0f, nullptr), right);
}

TEST_F(AutoTargetTest, ThePlayersTargetMustSitOnTheAimAndNotBeAFriend) {
    auto* controller = aim->AddComponent<AutoTargetController>();
    controller->SetTargettingTransform(aim, 300.0f);
    // The turret's cone would accept 20 degrees at this distance, but the player's check does not.
    // Both objects still appear among the near and visible targets, so those lists are wider than
    // the choice of a current target.
    HitRecorder* offAim = At(100.0f, 20.0f);
    HitRecorder* friendOnAim = At(120.0f, 0.0f, Faction::Friend);
    WorldController::TankDuelistMapActiveList = List({offAim, friendOnAim});
    controller->CheckPlayerTarget(true, nullptr);
    EXPECT_EQ(controller->PlayerCurrentTarget.Get(), nullptr);
    EXPECT_EQ(controller->NearTargets.size(), 2u);
    EXPECT_EQ(controller->VisibleTargets.size(), 2u);

    // Half a degree at 150 units is about 1.3 units to the side, close enough to count as on the
    // aim.
    HitRecorder* onAim = At(150.0f, 0.5f);
    WorldController::TankDuelistMapActiveList.emplace_back(onAim);
    controller->CheckPlayerTarget(true, nullptr);
    EXPECT_EQ(controller->PlayerCurrentTarget.Get(), onAim);

    // Off the cone, a non-reset check keeps the target among the near ones; a reset that finds nothing keeps it.
    aim->SetEulerAngles({0, 90, 0});
    controller->CheckPlayerTarget(false, nullptr);
    EXPECT_EQ(controller->NearTargets.size(), 1u);
    controller->CheckPlayerTarget(true, nullptr);
    EXPECT_EQ(controller->PlayerCurrentTarget.Get(), onAim);
    // Hiding is what finally releases the target, even in a check without reset.
    onAim->Hide();
    controller->CheckPlayerTarget(false, nullptr);
    EXPECT_EQ(controller->PlayerCurrentTarget.Get(), nullptr);
}

TEST_F(AutoTargetTest, AColliderBelongsToTheShootersOpponentsOnly) {
    HitRecorder* player = Target({0, 50, 30}, Faction::Friend);
    HitRecorder* enemy = Target({0, 50, 60}, Faction::Enemy);
    // PlayerTargets holds what the player's side may shoot at and EnemyTargets what the enemy may,
    // so each shooter finds just the collider of the other side. A shooter of no side also finds
    // an object listed in EnemyTargets.
    WorldController::PlayerTargets = List({enemy});
    WorldController::EnemyTargets = List({player});
    auto* enemyCollider = enemy->GetNode()->GetComponent<engine::Collider>();
    auto* playerCollider = player->GetNode()->GetComponent<engine::Collider>();
    EXPECT_EQ(AutoTargetController::GetTarget(enemyCollider, Faction::Friend), enemy);
    EXPECT_EQ(AutoTargetController::GetTarget(playerCollider, Faction::Friend), nullptr);
    EXPECT_EQ(AutoTargetController::GetTarget(playerCollider, Faction::Enemy), player);
    EXPECT_EQ(AutoTargetController::GetTarget(enemyCollider, Faction::Enemy), nullptr);
    EXPECT_EQ(AutoTargetController::GetTarget(playerCollider, Faction::None), player);
}

}  // namespace
