/*
 * Checks small scene helpers one by one: transform locks, a scrolling texture, a hollow sphere
 * made of boxes, a billboard, a key-driven explosion switchboard and a mesh replacer. Components
 * come from the fixture's Make, some with a callback that fills in their fields, and are then
 * driven by whole frames or by direct calls. The nodes, materials and log are read back
 * afterwards. Held keys are engine-wide state, so the test that presses them also releases them.
 */
#include "MapObjectFixture.h"

#include "engine/core/Input.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Renderer.h"
#include "game/battle/world/looks/Billboard.h"
#include "game/battle/world/looks/FixedTransform.h"
#include "game/battle/world/looks/MaterialOffsetMove.h"
#include "game/battle/world/looks/MeshReplacer.h"
#include "game/battle/world/mapobjects/ExplosionControl.h"
#include "game/battle/world/weapons/VoidSphere.h"

namespace {

using testsupport::MapObjectTest;
using Fix = FixedTransform::FixType;

class SceneUtilsTest : public MapObjectTest {};

TEST_F(SceneUtilsTest, ALockKeepsOnlyTheFlaggedComponentsAtTheirStartValues) {
    // All three axis flags are off, so this lock has an entry but holds nothing and the node must
    // move freely.
    auto* free = Make<FixedTransform>("Free", nullptr, [](FixedTransform& f) {
        f.GetNode()->SetLocalPosition({1, 2, 3});
        f.FixTypes = {{Fix::LocalPosition, false, false, false}};
    });
    // The flags stand for x, y and z. Only y is held here, so a later move to (4, 5, 6) ends at
    // (4, 2, 6), and a turn to (10, 80, 0) ends at (10, 30, 0).
    auto* held = Make<FixedTransform>("Held", nullptr, [](FixedTransform& f) {
        f.GetNode()->SetLocalPosition({1, 2, 3});
        f.GetNode()->SetLocalEulerAngles({0, 30, 0});
        f.FixTypes = {{Fix::LocalPosition, false, true, false}, {Fix::WorldAngle, false, true, false}};
    });
    // A frame passes before the nodes are moved, so the new values count as later changes and not
    // as start values.
    Frames(1);
    for (FixedTransform* f : {free, held}) {
        f->GetNode()->SetLocalPosition({4, 5, 6});
        f->GetNode()->SetLocalEulerAngles({10, 80, 0});
    }
    Frames(1);
    EXPECT_EQ(free->GetNode()->LocalPosition(), engine::Vector3(4, 5, 6));
    const engine::Vector3 p = held->GetNode()->LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 4.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 6.0f);
    EXPECT_NEAR(held->GetNode()->EulerAngles().y, 30.0f, 0.01f);
    EXPECT_NEAR(held->GetNode()->EulerAngles().x, 10.0f, 0.01f);
}

TEST_F(SceneUtilsTest, ATextureScrollsAFixedAmountPerPhysicsStepAndNothingWithoutAMaterial) {
    auto* bare = Make<MaterialOffsetMove>("Bare");
    EXPECT_FALSE(bare->Enabled());
    auto material =
        std::make_shared<engine::Material>(std::make_shared<const engine::Shader>(engine::Shader{"Map/Water", 1}));
    // The material is assigned inside the callback, in time for the check that switched the bare
    // component off.
    auto* water = Make<MaterialOffsetMove>("Water", nullptr, [&](MaterialOffsetMove& m) {
        m.Material = material;
        m.MoveSpeed = {0.01f, 0.0f};
    });
    EXPECT_TRUE(water->Enabled());
    // Stepping by hand gives exactly five steps: 5 x 0.01 = 0.05. The speed is added whole at each
    // step and not scaled by the step's length.
    for (int i = 0; i < 5; ++i)
        water->FixedUpdate();
    EXPECT_NEAR(material->MainTextureOffset().x, 0.05f, 1e-6f);
}

TEST_F(SceneUtilsTest, AHollowSphereTurnsItsBoxesToEvenAnglesAndSwitchesOffTheSpares) {
    auto* sphere = Make<VoidSphere>("Sphere", nullptr, [](VoidSphere& s) {
        s.DeltaAngle = 90.0f;
        // Two boxes more than the 12 angles need, so children 12 and 13 are the spares that must
        // be switched off.
        for (int i = 0; i < 14; ++i)
            engine::Node::Create("Box", s.GetNode())->AddComponent<engine::BoxCollider>(engine::Vector3(1.0f));
    });
    sphere->BuildCollider();
    // The count matches 4 steps around a full turn times 3 steps from 0 to 180 inclusive. At 20
    // degrees the same sum is 18 x 10 = 180.
    ASSERT_EQ(sphere->Angles().size(), 12u);
    EXPECT_EQ(sphere->Angles()[5], engine::Vector3(90, 0, 90));
    EXPECT_NEAR(sphere->GetNode()->GetChild(5)->LocalEulerAngles().x, 90.0f, 0.01f);
    EXPECT_TRUE(sphere->GetNode()->GetChild(11)->ActiveSelf());
    EXPECT_FALSE(sphere->GetNode()->GetChild(12)->ActiveSelf());
    EXPECT_FALSE(sphere->GetNode()->GetChild(13)->ActiveSelf());

    // Now there are far more angles than the 14 boxes, so the build must cope with running out of
    // children.
    sphere->DeltaAngle = 20.0f;
    sphere->BuildCollider();
    EXPECT_EQ(sphere->Angles().size(), 180u);
    // A step of zero would never get round the sphere; it has to give an empty list.
    sphere->DeltaAngle = 0.0f;
    sphere->BuildCollider();
    EXPECT_TRUE(sphere->Angles().empty());
}

TEST_F(SceneUtilsTest, ABillboardTurnsWithTheMainCamera) {
    engine::Node* eye = engine::Node::Create("Eye");
    eye->SetTag(engine::Camera::MainCameraTag);
    eye->AddComponent<engine::Camera>();
    eye->SetEulerAngles({0, 120, 0});
    auto* sprite = Make<Billboard>("Sprite");
    // Placed well to the side: facing the camera's position would give a yaw of 90 or 270, so 120
    // can only come from copying the camera's rotation.
    sprite->GetNode()->SetPosition({50, 0, 0});
    Frames(1);
    EXPECT_NEAR(sprite->GetNode()->EulerAngles().y, 120.0f, 0.01f);
}

TEST_F(SceneUtilsTest, TheExplosionSwitchboardActsOnlyWhileItsKeysAreHeld) {
    auto* control = Make<ExplosionControl>("Control");
    engine::Node* first = engine::Node::Create("Explosion1");
    engine::Node* second = engine::Node::Create("Explosion2");
    engine::Node* intact = engine::Node::Create("Wall1");
    engine::Node* broken = engine::Node::Create("Wall2");
    for (engine::Node* node : {first, second, broken})
        node->SetActive(false);
    control->explosion1 = first;
    control->explosion2 = second;
    control->wall1 = intact;
    control->wall2 = broken;
    Frames(2);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(broken->ActiveSelf());
    EXPECT_TRUE(intact->ActiveSelf());

    using engine::KeyCode;
    engine::Input::SetKeyHeld(KeyCode::W, true);
    Frames(1);
    EXPECT_TRUE(broken->ActiveSelf());
    EXPECT_FALSE(intact->ActiveSelf());
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    engine::Input::SetKeyHeld(KeyCode::W, false);
    // Both keys go down in the same frame, so this shows that the pair sets off both explosions,
    // not which key belongs to which.
    engine::Input::SetKeyHeld(KeyCode::Q, true);
    engine::Input::SetKeyHeld(KeyCode::E, true);
    Frames(1);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
    engine::Input::SetKeyHeld(KeyCode::Q, false);
    engine::Input::SetKeyHeld(KeyCode::E, false);
}

TEST_F(SceneUtilsTest, TheMeshReplacerCopiesTheTemplateNamedByEachChildsMesh) {
    auto named = [](const char* name) {
        // The primitive is copied before it is renamed, so the mesh that Box returns keeps its own
        // name.
        auto mesh = std::make_shared<engine::RenderMesh>(*engine::MeshPrimitives::Box());
        mesh->name = name;
        return std::shared_ptr<const engine::RenderMesh>(mesh);
    };
    auto withMesh = [](engine::Node& node, std::shared_ptr<const engine::RenderMesh> mesh) {
        node.AddComponent<engine::MeshRenderer>()->SetMesh(std::move(mesh));
    };
    engine::Resources::Get().RegisterTemplate("Prefab/Test/Crate",
                                              [&](engine::Node& root) { withMesh(root, named("Crate")); });
    auto* replacer = Make<MeshReplacer>("Replacer");
    // The second path is not registered. It must cost only a logged error and not stop the first
    // template from being used.
    replacer->Templates = {"Prefab/Test/Crate", "Prefab/Test/Missing"};
    engine::Node* placed = engine::Node::Create("Placed", replacer->GetNode());
    // The mesh name carries a suffix and must still match the template mesh named Crate.
    withMesh(*placed, named("Crate 2"));
    placed->SetPositionAndRotation({3, 0, 4}, engine::Quat::Euler({0, 90, 0}));
    placed->SetLocalScale({2, 2, 2});
    // Two children to be passed over: one whose mesh fits no template, and one with no renderer at
    // all.
    engine::Node* other = engine::Node::Create("Other", replacer->GetNode());
    withMesh(*other, engine::MeshPrimitives::Sphere());
    engine::Node::Create("Bare", replacer->GetNode());
    EXPECT_EQ(engine::MeshPrimitives::Sphere()->name, "Sphere");

    replacer->Replace();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MeshReplacer: template Prefab/Test/Missing has no mesh"));
    ASSERT_EQ(replacer->GetNode()->ChildCount(), 4u) << "one copy, the three children kept";
    // The copy is added behind the three original children, and takes over the position, rotation
    // and scale of the one it matches.
    engine::Node* copy = replacer->GetNode()->GetChild(3);
    EXPECT_EQ(copy->GetComponent<engine::MeshRenderer>()->Mesh()->name, "Crate");
    EXPECT_NEAR(glm::length(copy->Position() - engine::Vector3(3, 0, 4)), 0.0f, 1e-4f);
    EXPECT_NEAR(copy->EulerAngles().y, 90.0f, 0.01f);
    EXPECT_EQ(copy->LocalScale(), engine::Vector3(2, 2, 2));
}

}  // namespace
