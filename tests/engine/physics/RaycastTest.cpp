/*
 * Checks the physics queries (single and all-hit rays, sphere casts and sphere overlaps) against
 * distances, points and normals worked out by hand from each collider's size and place. A test
 * builds its nodes with the scene helpers, queries them straight away and compares the hit that
 * the call filled in. Colliders are visible to queries once added, so only the test about moved
 * colliders runs a simulation step. A later change of a node's pose needs that step or
 * Physics::SyncTransforms before a query sees it.
 */
#include "PhysicsTestScene.h"

#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Physics.h"

#include <functional>

using namespace engine;
using namespace physicstest;

namespace {

// The tolerance applies to each axis on its own, not to the length of the difference, so a failure
// shows which component is off.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RaycastTest : public PhysicsTest {};

// `add` gets a node already placed at (0, 0, 10) and may turn or scale it before adding the
// collider. `direction` must have length 1, because the expected point is computed as origin +
// direction * distance.
struct ShapeCase {
    const char* name;
    std::function<void(Node&)> add;
    Vector3 origin, direction;
    float distance;
    Vector3 normal;
};

}  // namespace

// The last collider argument picks the long axis, 1 for Y and 2 for Z. A capsule's height includes
// its caps: with radius 0.5 and height 3, a ray along Z meets the side at 10 - 0.5 = 9.5 when the
// axis is Y, and the cap at 10 - 1.5 = 8.5 when it is Z.
TEST_F(RaycastTest, RayMeetsEachShapeAtItsSurface) {
    // Every shape sits at (0, 0, 10); the rays come from the origin region along +Z or down.
    const ShapeCase cases[] = {
        {"box face",
         [](Node& n) { n.AddComponent<BoxCollider>(Vector3(2, 2, 2)); },
         {0.3f, 0.2f, 0},
         {0, 0, 1},
         9,
         {0, 0, -1}},
        {"box rotated 45",
         [](Node& n) {
             // Turned by 45 degrees, the box points an edge at the ray, at z = 10 - sqrt(2). The
             // ray runs 0.3 to the side of that edge, where the slanted face lies 0.3 further
             // back, giving about 8.886. Aiming off the edge also leaves just one face whose
             // normal can be reported.
             n.SetRotation(Quat::Euler(0, 45, 0));
             n.AddComponent<BoxCollider>(Vector3(2, 2, 2));
         },
         {-0.3f, 0, 0},
         {0, 0, 1},
         10.3f - std::sqrt(2.0f),
         Vec3::Normalized({-1, 0, -1})},
        {"sphere", [](Node& n) { n.AddComponent<SphereCollider>(1.5f); }, {0, 0, 0}, {0, 0, 1}, 8.5f, {0, 0, -1}},
        {"capsule side",
         [](Node& n) { n.AddComponent<CapsuleCollider>(0.5f, 3.0f, 1); },
         {0, 0.7f, 0},
         {0, 0, 1},
         9.5f,
         {0, 0, -1}},
        {"capsule cap",
         [](Node& n) { n.AddComponent<CapsuleCollider>(0.5f, 3.0f, 2); },
         {0, 0, 0},
         {0, 0, 1},
         8.5f,
         {0, 0, -1}},
        {"cylinder side",
         [](Node& n) { n.AddComponent<CylinderCollider>(1.0f, 2.0f, 1); },
         {0, 0.9f, 0},
         {0, 0, 1},
         9,
         {0, 0, -1}},
        {"cylinder end",
         [](Node& n) { n.AddComponent<CylinderCollider>(1.0f, 2.0f, 2); },
         {0.5f, 0.5f, 0},
         {0, 0, 1},
         9,
         {0, 0, -1}},
        {"mesh front",
         [](Node& n) { n.AddComponent<MeshCollider>(UpFacingQuad(1.0f)); },
         {0.2f, 5, 10.3f},
         {0, -1, 0},
         5,
         {0, 1, 0}},
        {"scaled sphere",
         [](Node& n) {
             // The ray runs along Z, where the scale is 1, yet the expected distance is 10 - 3 =
             // 7: a sphere stays round and takes its radius from the largest scale axis.
             n.SetLocalScale({1, 3, 1});
             n.AddComponent<SphereCollider>(1.0f);
         },
         {0, 0, 0},
         {0, 0, 1},
         7,
         {0, 0, -1}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::Create(c.name);
        // The position is set before the collider is added, so the ray finds the shape there
        // without a step or a sync.
        n->SetPosition({0, 0, 10});
        c.add(*n);
        RaycastHit hit;
        // An assertion rather than an expectation, because the checks below read `hit`, which
        // means nothing after a miss.
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, 100, Physics::kAllLayers, hit));
        EXPECT_EQ(hit.GetNode(), n);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectVec(hit.point, c.origin + c.direction * c.distance, 1e-4f);
        ExpectVec(hit.normal, c.normal, 1e-4f);
        // A ray 0.01 too short must miss, which shows that the maximum distance is honoured and
        // that the surface is not nearer than reported.
        EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, c.distance - 0.01f, Physics::kAllLayers, hit));
        // The next shape takes the same place, so this one has to be gone at once; no frame runs
        // inside the loop that could finish a delayed removal.
        DestroyImmediate(n);
    }
}

// Neighbouring floats just below 2000 are about 0.00012 apart, so the tolerance of 0.001 leaves
// room for only a few rounding steps.
TEST_F(RaycastTest, LongRaysAreExactOnBoxesSpheresAndCapsules) {
    StaticBox("box", {2000, 3, 0}, {4, 4, 4});
    Node* sphere = Node::Create("sphere");
    sphere->SetPosition({0, 3, 2000});
    sphere->AddComponent<SphereCollider>(2.0f);
    Node* capsule = Node::Create("capsule");
    capsule->SetPosition({-1500, 3, -1500});
    capsule->AddComponent<CapsuleCollider>(1.0f, 6.0f, 1);

    // Distances are centre distance minus half size or radius: 2000 - 2 for the box and the
    // sphere, and 1500 * sqrt(2) - 1, about 2120.3, for the capsule on the diagonal.
    struct Case {
        Vector3 direction;
        const char* node;
        float distance;
    } cases[] = {
        {{1, 0.0001f, 0}, "box", 1998.0f},  // a slight slope still lands on the -X face
        {{0, 0, 1}, "sphere", 1998.0f},
        {Vec3::Normalized({-1, 0, -1}), "capsule", 1500.0f * std::sqrt(2.0f) - 1.0f},
    };
    // The origin is level with the centres of all three shapes, which lie in different directions,
    // so no shape can block the ray meant for another.
    Vector3 origin(0, 3, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, c.direction, 2500, Physics::kAllLayers, hit));
        EXPECT_EQ(hit.GetNode()->Name(), c.node);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
    // The sloped ray again, now for its point: over 1998 units it climbs 1998 * 0.0001 = 0.1998.
    // The normal stays that of the flat face, whatever the slope.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, {1, 0.0001f, 0}, 2500, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.x, 1998.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 3.0f + 0.1998f, 1e-3f);
    ExpectVec(hit.normal, {-1, 0, 0}, 1e-5f);
}

// A collider around the ray's origin is never reported, which is what the two-way ray test of the game relies on:
// looking back from the first hit finds the box the origin sits in.
TEST_F(RaycastTest, ContainingColliderIsSkippedAndFoundByTheRayBack) {
    // The wall's near face is at z = 10 - 0.5 = 9.5, and the other box spans z from -1 to 1 with
    // the origin inside it.
    Node* wall = StaticBox("wall", {0, 1, 10}, {10, 2, 1});
    Node* around = StaticBox("around", {0, 1, 0}, {2, 2, 2});
    Vector3 origin(0, 1, 0), forward(0, 0, 1);

    RaycastHit first;
    ASSERT_TRUE(Physics::Raycast(origin, forward, 50, Physics::kAllLayers, first));
    EXPECT_EQ(first.GetNode(), wall);
    EXPECT_NEAR(first.distance, 9.5f, 1e-4f);

    RaycastHit back;
    // The ray back is exactly as long as the way out, so it ends at the origin and cannot pick up
    // things behind it. It starts at z = 9.5 and enters the surrounding box at z = 1, after 8.5.
    ASSERT_TRUE(Physics::Raycast(first.point, -forward, first.distance, Physics::kAllLayers, back));
    EXPECT_EQ(back.GetNode(), around);
    EXPECT_NEAR(back.point.z, 1.0f, 1e-4f);  // the box's face on the wall's side
    ExpectVec(back.normal, {0, 0, 1}, 1e-5f);

    // From open space the ray back meets nothing: the wall's own face is where it starts.
    DestroyImmediate(around);
    ASSERT_TRUE(Physics::Raycast(origin, forward, 50, Physics::kAllLayers, first));
    EXPECT_FALSE(Physics::Raycast(first.point, -forward, first.distance, Physics::kAllLayers, back));
}

// The front of a triangle follows from the order of its indices: seen from the front they run
// counter-clockwise, which makes the quad face +Y.
TEST_F(RaycastTest, MeshIsHitFromItsFrontOnly) {
    Node* floor = Node::Create("floor");
    floor->AddComponent<MeshCollider>(UpFacingQuad(5.0f));
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    // The ray comes down at x = z = 1, on the diagonal shared by both triangles, so either index
    // is a correct answer.
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast({1, -3, 1}, {0, 1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_TRUE(Physics::RaycastAll({1, -3, 1}, {0, 1, 0}, 10, Physics::kAllLayers).empty());

    // Turned over, the mesh faces down and the sides swap.
    floor->SetRotation(Quat::Euler(180, 0, 0));
    // Hands the new rotation to the physics side without a step; until then queries would still
    // meet the old pose.
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_TRUE(Physics::Raycast({1, -3, 1}, {0, 1, 0}, 10, Physics::kAllLayers, hit));
    ExpectVec(hit.normal, {0, -1, 0}, 1e-5f);
}

// The far box is created before the near one, so the expected order can only come from sorting by
// distance.
TEST_F(RaycastTest, AllHitsReportEachColliderOnceNearestFirst) {
    StaticBox("far", {0, 0, 20}, {2, 2, 2});
    StaticBox("near", {0, 0, 5}, {2, 2, 2});
    // A body of two boxes crossed by the ray: each box once, not the body once.
    RigidBody* body = DynamicBox("body", {0, 0, 12}, {2, 2, 2});
    body->SetUseGravity(false);
    // The child has a collider but no body of its own, so its hit names the child as node and the
    // parent's body as rigid body. It sits at z = 12 + 3 = 15, giving a hit at 14.
    Node* second = Node::Create("second", body->GetNode());
    second->SetLocalPosition({0, 0, 3});
    second->AddComponent<BoxCollider>(Vector3(2, 2, 2));
    Node* ring = Node::Create("ring");
    ring->SetPosition({0, 0, 30});
    ring->AddComponent<MeshCollider>([] {
        // Two facing triangles crossed by the ray: the mesh is still reported once, at its nearer hit.
        auto m = std::make_shared<Mesh>();
        // Both triangles are wound to face -Z, toward the ray, and both contain the point x = y =
        // 0. Either could therefore give a hit, at 30 or at 31.
        m->vertices = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}, {-1, -1, 1}, {0, 1, 1}, {1, -1, 1}};
        m->indices = {0, 1, 2, 3, 4, 5};
        return m;
    }());

    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers);
    std::vector<std::string> names;
    std::vector<float> distances;
    for (auto& h : hits) {
        names.push_back(h.GetNode()->Name());
        distances.push_back(h.distance);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"near", "body", "second", "far", "ring"}));
    EXPECT_NEAR(distances[0], 4, 1e-4f);
    EXPECT_NEAR(distances[1], 11, 1e-4f);
    EXPECT_NEAR(distances[2], 14, 1e-4f);
    EXPECT_NEAR(distances[4], 30, 1e-4f);
    EXPECT_EQ(hits[1].Rigidbody(), body);
    EXPECT_EQ(hits[2].Rigidbody(), body);
}

// Along the ray the boxes begin at 1.5 (ignored), 4 (trigger) and 9 (solid). Each case expects the
// nearest one that its mask and trigger setting let through.
TEST_F(RaycastTest, LayerMasksAndTriggers) {
    Node* solid = StaticBox("solid", {0, 0, 10}, {2, 2, 2}, 8);
    Node* trigger = StaticBox("trigger", {0, 0, 5}, {2, 2, 2}, 9);
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);

    Node* ignored = StaticBox("ignored", {0, 0, 2}, {1, 1, 1}, 2);  // the layer rays skip unless asked
    struct Case {
        const char* name;
        // Bit n stands for layer n, so 1 << 8 selects only the solid box.
        int32_t mask;
        QueryTriggerInteraction triggers;
        Node* expected;
    } cases[] = {
        {"triggers seen by default", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, trigger},
        {"triggers left out", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, solid},
        {"mask of the solid's layer", 1 << 8, QueryTriggerInteraction::Collide, solid},
        {"mask of other layers", 1 << 0 | 1 << 3, QueryTriggerInteraction::Collide, nullptr},
        {"all layers", Physics::kAllLayers, QueryTriggerInteraction::Collide, ignored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask, hit, c.triggers);
        // `hit` counts only when the query succeeded, so a miss is compared as null.
        EXPECT_EQ(found ? hit.GetNode() : nullptr, c.expected);
    }
}

TEST_F(RaycastTest, QueriesFollowCollidersAddedMovedAndRemoved) {
    Vector3 o(0, 0, 0), dir(0, 0, 1);
    Node* box = StaticBox("box", {0, 0, 10}, {2, 2, 2});
    EXPECT_TRUE(Physics::Raycast(o, dir));  // at once, before any step

    // At x = 5 the box spans 4 to 6, well clear of the ray along x = 0.
    box->SetPosition({5, 0, 10});
    EXPECT_TRUE(Physics::Raycast(o, dir));  // moved by code: seen after the next step
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(o, dir));

    box->SetPosition({0, 0, 10});
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast(o, dir));

    // Unlike a move, switching the node or its collider off or on shows in the very next query,
    // with no step or sync between.
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(o, dir));
    box->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(o, dir));
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(o, dir));
}

// The distance of a sphere cast is how far the centre travels, so a face at 9 gives 9 - 0.5 = 8.5,
// while the point is the contact on the box's surface.
TEST_F(RaycastTest, SphereCastMeetsTheGrownShape) {
    StaticBox("box", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // Head on: the sphere's front touches the face.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    ExpectVec(hit.point, {0, 0, 9}, 1e-4f);
    ExpectVec(hit.normal, {0, 0, -1}, 1e-5f);

    // Past the edge by less than the radius: the sphere meets the rounded edge, not the face.
    ASSERT_TRUE(Physics::SphereCast({0, 1.3f, 0}, 0.5f, {0, 0, 1}, hit, 100));
    // The centre passes 0.3 above the edge and touches it when 0.5 away, so it is still sqrt(0.25
    // - 0.09) = 0.4 short of the face: 9 - 0.4 = 8.6.
    float expected = 9.0f - std::sqrt(0.25f - 0.09f);
    EXPECT_NEAR(hit.distance, expected, 1e-4f);
    ExpectVec(hit.point, {0, 1, 9}, 1e-4f);

    // Wider than the gap: a ray would pass, the sphere does not.
    EXPECT_FALSE(Physics::Raycast({0, 1.3f, 0}, {0, 0, 1}, 100));

    // Overlapping at the start: that collider is not reported.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 8.8f}, 0.5f, {0, 0, 1}, hit, 100));

    // Placed at x = 20 so that neither this shape nor the box gets in the other's way. The
    // expected distance is 10 - 1 - 0.5 = 8.5, checked with a wider tolerance than the box.
    Node* cylinder = Node::Create("cylinder");
    cylinder->SetPosition({20, 0, 10});
    cylinder->AddComponent<CylinderCollider>(1.0f, 2.0f, 1);
    ASSERT_TRUE(Physics::SphereCast({20, 0, 0}, 0.5f, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-2f);
    EXPECT_EQ(hit.GetNode(), cylinder);
}

TEST_F(RaycastTest, OverlapSphereFindsWhatTouchesIt) {
    Node* ground = Ground();
    Node* box = StaticBox("box", {3, 1, 0}, {2, 2, 2}, 5);
    Node* far = StaticBox("far", {10, 1, 0}, {2, 2, 2});
    Node* floor = Node::Create("floor");
    floor->SetPosition({0, 0.5f, 0});
    floor->AddComponent<MeshCollider>(UpFacingQuad(1.0f));

    // Keeps the order of the results, so the comparisons below also check that order, here the
    // order in which the nodes were created.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<Node*> out;
        for (Collider* c : cs)
            out.push_back(c->GetNode());
        return out;
    };
    // The box's near face is at x = 2, exactly one radius from the centre, so mere touching counts
    // as overlap.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 0}, 2.0f)), (std::vector<Node*>{ground, box, floor}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 0}, 2.0f, 1 << 5)), (std::vector<Node*>{box}));
    // The nearest surface is the mesh at y = 0.5, which is 1.5 below the centre and out of reach
    // of 0.9.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 2, 0}, 0.9f)), (std::vector<Node*>{}));
    EXPECT_EQ(names(Physics::OverlapSphere({10, 1, 0}, 0.1f)), (std::vector<Node*>{far}));  // inside a box
}
