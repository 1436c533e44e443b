/*
 * Covers independent helpers: filling a pool with clones, wrapping angles, reading digits,
 * collecting components, a list of recent items, swapping materials, and a raycast that looks both
 * ways. The tests that need a scene build their own small node trees or colliders and compare
 * names, poses or materials afterwards. They share no data, so they can run in any order.
 */
#include "game/core/common/Utils.h"

#include "EngineFixture.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <memory>

#include <string>
#include <vector>

namespace {

class UtilsTest : public testsupport::EngineTest {};

std::vector<std::string> ChildNames(const engine::Node* node) {
    std::vector<std::string> names;
    for (const engine::Node* c : node->Children())
        names.push_back(c->Name());
    return names;
}

TEST_F(UtilsTest, GenerateObjectsClonesTheChildrenInTurn) {
    struct Case {
        std::vector<std::string> children;
        int32_t count;
        std::vector<std::string> result;
    };
    // The count is the wanted total, not the number to add: two children and 5 give three clones.
    // The sources are the original children in turn, so the third clone is x(Clone) again and not
    // a clone of a clone. An empty pool has nothing to copy and stays empty, and surplus children
    // are not removed.
    const Case cases[] = {
        {{"x", "y"}, 5, {"x", "y", "x(Clone)", "y(Clone)", "x(Clone)"}},
        {{}, 5, {}},
        {{"x", "y"}, 2, {"x", "y"}},
        {{"x", "y", "z"}, 1, {"x", "y", "z"}},
    };
    for (const Case& c : cases) {
        engine::Node* pool = engine::Node::Create("pool");
        for (const std::string& name : c.children) {
            engine::Node::Create(name, pool)->SetLocalPosition({1, 2, 3});
        }
        // Moving the pool afterwards makes local (1, 2, 3) differ from world (11, 2, 3), so a
        // clone that mixed up the two would be found.
        pool->SetPosition({10, 0, 0});
        Utils::GenerateObjects(pool, c.count);
        EXPECT_EQ(ChildNames(pool), c.result);
        for (const engine::Node* child : pool->Children())
            EXPECT_EQ(child->Position(), engine::Vector3(11, 2, 3)) << "clones keep the world pose";
    }
}

TEST_F(UtilsTest, NormolizedAngleMovesEachComponentOnce) {
    // 270 - 360 = -90 and -190 + 360 = 170; 45 is already in range.
    EXPECT_EQ(Utils::NormolizedAngle({270, -190, 45}), engine::Vector3(-90, 170, 45));
    // One turn at most is taken off, so 600 ends at 240, still above 180. Exactly 180 and -180
    // count as in range.
    EXPECT_EQ(Utils::NormolizedAngle({600, 180, -180}), engine::Vector3(240, 180, -180));
    EXPECT_EQ(Utils::NormolizedAngle({-600, 0, 0}), engine::Vector3(-240, 0, 0));
}

// Needs no engine, hence a plain TEST. Everything but the digits is dropped, the minus sign
// included, so -42 gives 42, and a text without digits gives 0.
TEST(UtilsStringToIntTest, ReadsOnlyTheDigits) {
    const std::pair<std::string, int32_t> cases[] = {
        {"a1b2c3", 123}, {"no digits", 0}, {"", 0}, {"-42", 42}, {"007", 7}, {"2147483647", 2147483647},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Utils::StringToInt(text), value) << text;
    // One above the largest int32_t: it throws and does not wrap to a negative number.
    EXPECT_THROW(Utils::StringToInt("2147483648"), std::out_of_range);
    EXPECT_EQ(Utils::PositiveOrZero(-0.5f), 0.0f);
    EXPECT_EQ(Utils::PositiveOrZero(0.5f), 0.5f);
}

// An empty component that gives GetListOf something to find.
struct Mark : engine::Component {};

TEST_F(UtilsTest, GetListOfWalksChildrenDepthFirst) {
    engine::Node* root = engine::Node::Create("root");
    engine::Node* first = engine::Node::Create("first", root);
    engine::Node* inner = engine::Node::Create("inner", first);
    engine::Node* deep = engine::Node::Create("deep", inner);
    engine::Node::Create("plain", root);  // no component: skipped
    engine::Node* second = engine::Node::Create("second", root);
    // An inactive node is still listed in both results below.
    second->SetActive(false);
    for (engine::Node* n : {root, first, inner, deep, second})
        n->AddComponent<Mark>();

    auto names = [](const std::vector<Mark*>& marks) {
        std::vector<std::string> out;
        for (Mark* m : marks)
            out.push_back(m->GetNode()->Name());
        return out;
    };
    // The root carries a Mark too but is left out, as only nodes below it are searched. inner and
    // deep come before second because each branch is finished first.
    EXPECT_EQ(names(Utils::GetListOf<Mark>(root, true)),
              (std::vector<std::string>{"first", "inner", "deep", "second"}));
    // Without the deep search only the direct children count.
    EXPECT_EQ(names(Utils::GetListOf<Mark>(root, false)), (std::vector<std::string>{"first", "second"}));
}

TEST(CicleListTest, KeepsTheMostRecentItems) {
    // Room for three: adding 1 to 4 pushes out 1, and index 0 is the newest item, so the order is
    // 4, 3, 2.
    Utils::CicleList<int> recent(3);
    for (int i = 1; i <= 4; ++i)
        recent.Add(i);
    EXPECT_EQ(recent.Count(), 3);
    EXPECT_FALSE(recent.Contains(1));
    EXPECT_EQ(recent.GetAt(0), 4);
    EXPECT_EQ(recent.GetAt(2), 2);
    // An item already in the list moves to the front and the others keep their order: 2, 4, 3.
    recent.ReAdd(2);
    EXPECT_EQ(recent.GetAt(0), 2);
    EXPECT_EQ(recent.GetAt(1), 4);
    recent.ReAdd(9);  // absent: appended without trimming
    EXPECT_EQ(recent.Count(), 4);
    // Four items are held now, one above the size given at the start, so index 3 is valid and 4 is
    // the first that throws.
    EXPECT_THROW(recent.GetAt(4), std::out_of_range);
}

TEST_F(UtilsTest, ExchangeMaterialSwapsOnlyTheMatchingMaterial) {
    auto oldMat = std::make_shared<engine::Material>(nullptr, "old");
    auto otherMat = std::make_shared<engine::Material>(nullptr, "other");
    auto newMat = std::make_shared<engine::Material>(nullptr, "new");
    engine::Node* root = engine::Node::Create("root");
    engine::Node* child = engine::Node::Create("child", root);
    engine::Node* grandchild = engine::Node::Create("grandchild", child);
    engine::Node* other = engine::Node::Create("other", root);
    for (engine::Node* n : {root, child, grandchild})
        n->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(oldMat);
    other->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(otherMat);
    auto material = [](engine::Node* n) { return n->GetComponent<engine::MeshRenderer>()->SharedMaterial(); };

    // Without the deep flag only the root's own renderer is changed.
    Utils::ExchangeMaterial(root, newMat, oldMat, false);
    EXPECT_EQ(material(root), newMat);
    EXPECT_EQ(material(child), oldMat);

    // The root already has the new material and no longer matches, yet the walk must still go down
    // to the children.
    Utils::ExchangeMaterial(root, newMat, oldMat, true);
    EXPECT_EQ(material(child), newMat);
    EXPECT_EQ(material(grandchild), newMat);
    EXPECT_EQ(material(other), otherMat);

    Utils::ExchangeMaterial(root, oldMat, nullptr, true);  // no current material: every renderer
    EXPECT_EQ(material(other), oldMat);
}

// A wall across the ray at z = 10 and a box around z = 0.
class TwoWayRayTest : public UtilsTest {
protected:
    // The box spans x 4 to 6 and z -1 to 1. The wall spans x -10 to 10 with its near face at z =
    // 9.5, so it stands in the way of a +z ray from either origin used below.
    TwoWayRayTest() {
        engine::Node* wall = engine::Node::Create("wall");
        wall->AddComponent<engine::BoxCollider>(engine::Vector3(20, 20, 1));
        wall->SetPosition({0, 0, 10});
        engine::Node* box = engine::Node::Create("box");
        box->AddComponent<engine::BoxCollider>(engine::Vector3(2, 2, 2));
        box->SetPosition({5, 0, 0});
        // The nodes were moved after their colliders were added, so physics has to take over the
        // new positions before a ray is cast.
        engine::Physics::SyncTransforms();
    }
};

TEST_F(TwoWayRayTest, FindsTheColliderAroundTheOriginSeenFromTheFarSide) {
    engine::RaycastHit hit;
    // The wall itself is hit, but the result depends on the look back from there, which meets
    // nothing before the origin.
    EXPECT_FALSE(Utils::TCPRaycast({0, 0, 0}, {0, 0, 1}, hit, 50, engine::Physics::kAllLayers))
        << "nothing lies between the wall and an origin in open space";

    // The origin lies inside the box. Looking back from the wall at z = 9.5, the ray meets the box
    // at z = 1.
    ASSERT_TRUE(Utils::TCPRaycast({5, 0, 0}, {0, 0, 1}, hit, 50, engine::Physics::kAllLayers));
    EXPECT_EQ(hit.GetNode()->Name(), "box");
    EXPECT_NEAR(hit.point.z, 1.0f, 1e-3f) << "the box's face on the wall's side";

    ASSERT_TRUE(Utils::TCPRaycast({5, 0, 0}, {0, 0, -1}, hit, 50, engine::Physics::kAllLayers))
        << "nothing ahead: it looks back from the far end";
    EXPECT_EQ(hit.GetNode()->Name(), "box");
    EXPECT_NEAR(hit.point.z, -1.0f, 1e-3f);
    // The distance counts from the far end where the look back starts: from z = -50 to the face at
    // z = -1 is 49. From the origin it would be 1, so callers must not take it as that.
    EXPECT_NEAR(hit.distance, 49.0f, 1e-3f);
}

}  // namespace
