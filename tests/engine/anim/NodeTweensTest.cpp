/*
 * Tests tweens that move, turn and scale a node, in world space or relative to its parent. The
 * parent is shifted and scaled so that world and local values differ and a mix-up of the two
 * shows. Tweens last 1 s, and most run with linear easing, so half the time means half the way.
 */
#include "EngineFixture.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

class NodeTweensTest : public testsupport::EngineTest {
protected:
    Node* parent = Node::Create("parent");
    Node* node = Node::Create("node", parent);

    // With this parent, world x is 10 + 2 * local x: world 12 is local 1, and world 14 is local 2.
    NodeTweensTest() {
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalScale({2, 2, 2});
    }
    void Half() {
        for (int i = 0; i < 5; ++i)
            Rt().Tick(0.1f);
    }
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(NodeTweensTest, MoveWorksInWorldSpaceLocalMoveInTheParents) {
    NodeTweens::Move(node, {14, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Half();
    ExpectNear(node->Position(), {12, 0, 0});
    ExpectNear(node->LocalPosition(), {1, 0, 0});
    Half();
    ExpectNear(node->LocalPosition(), {2, 0, 0});

    // Starts from local (2, 0, 0), where the first move ended. Halfway, local y is 2, which the
    // parent's scale makes 4 in the world.
    NodeTweens::LocalMove(node, {2, 4, 0}, 1.0f).SetEase(Ease::Linear);
    Half();
    ExpectNear(node->LocalPosition(), {2, 2, 0});
    ExpectNear(node->Position(), {14, 4, 0});
}

TEST_F(NodeTweensTest, RotateTurnsTheShortWay) {
    node->SetLocalEulerAngles({0, 350, 0});
    // From 350 to 30 is 40 degrees forward, so halfway is 370, read back as 10; the long way round
    // would show 190.
    NodeTweens::LocalRotate(node, {0, 30, 0}, 1.0f).SetEase(Ease::Linear);
    Half();
    EXPECT_NEAR(node->LocalEulerAngles().y, 10.0f, 1e-2f) << "through 0, not back through 180";
    Half();
    EXPECT_NEAR(node->LocalEulerAngles().y, 30.0f, 1e-2f);

    NodeTweens::Rotate(node, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    Half();
    Half();
    // A turn of 90 degrees about y takes the forward direction from z to x.
    ExpectNear(node->Forward(), {1, 0, 0});
}

TEST_F(NodeTweensTest, ScaleSetsTheLocalScale) {
    NodeTweens::Scale(node, 3.0f, 1.0f).SetEase(Ease::Linear);
    Half();
    ExpectNear(node->LocalScale(), {2, 2, 2});
    Half();
    // Local scale 3 times the parent's 2.
    ExpectNear(node->LossyScale(), {6, 6, 6});
}

TEST_F(NodeTweensTest, TheNodeIsTheTarget) {
    Tween move = NodeTweens::Move(node, {0, 5, 0}, 1.0f);
    Tween scale = NodeTweens::Scale(node, 0.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(node));
    Half();
    // Destroying the parent takes the child with it, which ends both tweens halfway through.
    Destroy(parent);
    Half();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(NodeTweens::Move(nullptr, {}, 1.0f).IsActive());
}

}  // namespace
