#include "PhysicsTestScene.h"

#include "engine/physics/CylinderCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/WheelCollider.h"

using namespace engine;
using namespace physicstest;

namespace {

void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(BoundsTest, ContainsAndIntersectsIncludeTheFaces) {
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(2, 4, 6));
    EXPECT_TRUE(b.Contains({2, 4, 6}));
    EXPECT_FALSE(b.Contains({2.01f, 4, 6}));
    EXPECT_TRUE(b.Intersects(Bounds::FromMinMax({2, 4, 6}, {3, 5, 7})));
    EXPECT_FALSE(b.Intersects(Bounds::FromMinMax({2.01f, 0, 0}, {3, 5, 7})));
    b.Encapsulate(Vector3(-1, 0, 0));
    EXPECT_EQ(b.Min(), Vector3(-1, 0, 0));
}

class ColliderTest : public PhysicsTest {};

// World bounds follow the node's pose and scale: a box by each axis, a sphere by the largest, a capsule or cylinder
// by its axis for the height and the larger of the other two for the radius.
TEST_F(ColliderTest, BoundsFollowPoseAndScale) {
    Node* n = Node::Create("n");
    n->SetPosition({10, 0, 0});
    n->SetLocalScale({2, 1, 3});

    auto* box = n->AddComponent<BoxCollider>(Vector3(1, 2, 1), Vector3(0, 1, 0));
    ExpectVec(box->Bounds().center, {10, 1, 0});
    ExpectVec(box->Bounds().Size(), {2, 2, 3});

    auto* sphere = n->AddComponent<SphereCollider>(0.5f);
    ExpectVec(sphere->Bounds().Size(), {3, 3, 3});  // the largest scale component

    auto* capsule = n->AddComponent<CapsuleCollider>(0.25f, 2.0f, 1);
    ExpectVec(capsule->Bounds().Size(), {1.5f, 2, 1.5f});  // radius by max(2, 3), height by 1

    auto* cylinder = n->AddComponent<CylinderCollider>(0.5f, 2.0f, 0);
    ExpectVec(cylinder->Bounds().Size(), {4, 3, 3});  // height by 2, radius by max(1, 3)

    n->SetLocalScale({1, 1, 1});
    n->SetRotation(Quat::Euler(0, 45, 0));
    float diagonal = std::sqrt(2.0f);
    ExpectVec(box->Bounds().Size(), {diagonal, 2, diagonal});
}

TEST_F(ColliderTest, ClosestPointIsOnTheSurfaceOrThePointItself) {
    Node* n = Node::Create("n");
    n->SetPosition({0, 1, 0});
    auto* box = n->AddComponent<BoxCollider>(Vector3(2, 2, 2));
    ExpectVec(box->ClosestPoint({5, 1.5f, 0}), {1, 1.5f, 0});
    ExpectVec(box->ClosestPoint({0.2f, 1.2f, 0.3f}), {0.2f, 1.2f, 0.3f});

    Node* m = Node::Create("m");
    auto* mesh = m->AddComponent<MeshCollider>(UpFacingQuad(1.0f));
    ExpectVec(mesh->ClosestPoint({0.5f, -3, 0.25f}), {0.5f, 0, 0.25f});
    ExpectVec(mesh->Bounds().Size(), {2, 0, 2});
}

TEST_F(ColliderTest, AttachedRigidbodyIsTheNearestBodyUpTheParents) {
    RigidBody* outer = DynamicBox("outer", {0, 0, 0}, {1, 1, 1});
    Node* child = Node::Create("child", outer->GetNode());
    auto* childBox = child->AddComponent<BoxCollider>();
    Node* inner = Node::Create("inner", child);
    auto* innerBody = inner->AddComponent<RigidBody>();
    auto* innerBox = inner->AddComponent<BoxCollider>();
    auto* loose = StaticBox("loose", {5, 0, 0}, {1, 1, 1})->GetComponent<BoxCollider>();

    EXPECT_EQ(childBox->AttachedRigidbody(), outer);
    EXPECT_EQ(innerBox->AttachedRigidbody(), innerBody);
    EXPECT_EQ(loose->AttachedRigidbody(), nullptr);
    innerBody->SetEnabled(false);
    EXPECT_EQ(innerBox->AttachedRigidbody(), outer);
}

namespace {

// Game subclasses that override the lifecycle without calling the base.
struct QuietBox : BoxCollider {
    using BoxCollider::BoxCollider;
    void OnEnable() override {}
    void OnDisable() override {}
};
struct QuietBody : RigidBody {
    void OnEnable() override {}
    void OnDisable() override {}
};
struct QuietJoint : FixedJoint {
    void OnEnable() override {}
    void OnDisable() override {}
};

}  // namespace

// The engine's own registration cannot be bypassed by a subclass's OnEnable/OnDisable.
TEST_F(ColliderTest, SubclassesOverridingTheLifecycleStillTakePart) {
    Node* ground = Node::Create("ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<QuietBox>(Vector3(200, 1, 200));
    Node* box = Node::Create("box");
    box->SetPosition({0, 3, 0});
    box->AddComponent<QuietBox>(Vector3(1, 1, 1));
    auto* body = box->AddComponent<QuietBody>();
    Node* held = Node::Create("held");
    held->SetPosition({5, 3, 0});
    held->AddComponent<QuietBox>(Vector3(1, 1, 1));
    held->AddComponent<RigidBody>();
    auto* joint = held->AddComponent<QuietJoint>();
    Rt().RunFrames(100, 0.02f);
    EXPECT_NEAR(body->Position().y, 0.5f, 0.02f);  // fell and landed on the ground
    EXPECT_NEAR(held->Position().y, 3.0f, 0.01f);

    ground->SetActive(false);
    joint->SetEnabled(false);
    Rt().RunFrames(25, 0.02f);
    EXPECT_LT(body->Position().y, 0.0f);  // the ground left the world with its node
    EXPECT_LT(held->Position().y, 2.5f);
}
