/*
 * Checks materials and the renderers that draw with them, then where a renderer is in the world
 * and whether a camera sees it. Several renderers can hold one shared material; asking a renderer
 * for its own material replaces the shared one with a private copy, so the order of those calls
 * decides who sees a change. Bounds are worked out from the node's transform, and visibility tests
 * those bounds against the enabled camera, so moving the node is enough to change both.
 */
#include "EngineFixture.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class RendererTest : public testsupport::EngineTest {
protected:
    // A 2 to 1 screen gives the camera an aspect of 2, on which the positions in the visibility
    // test depend.
    RendererTest() { Screen::SetResolution(200, 100, true); }
    std::shared_ptr<Material> MakeMaterial(const std::string& name) {
        return std::make_shared<Material>(std::make_shared<Shader>(Shader{"Blur", 2}), name);
    }
};

TEST_F(RendererTest, MaterialPropertiesKeepTheirKindAndDefaults) {
    // A material has to work without a shader, since properties are kept by name in the material
    // itself.
    Material m(nullptr, "paint");
    EXPECT_EQ(m.GetFloat("_Size"), 0.0f);
    EXPECT_EQ(m.GetColor("_Color"), Color::Clear());
    EXPECT_EQ(m.GetTexture("_CamoTex"), nullptr);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));
    // Asked after the reads above on purpose: reading a missing property returns a default but
    // does not create it.
    EXPECT_FALSE(m.HasProperty("_Size"));

    auto camo = std::make_shared<Texture>(Texture{"camo", 8, 8});
    m.SetFloat("_Size", 1.8f);
    m.SetColor("_Color", {1, 0.5f, 0, 1});
    m.SetVector("_LightDirection", {0, -1, 0, 0});
    m.SetTexture("_CamoTex", camo);
    // This alone makes _MainTex show up among the property names, although no texture is set.
    m.SetMainTextureOffset({0.25f, 0});
    EXPECT_FLOAT_EQ(m.GetFloat("_Size"), 1.8f);
    EXPECT_EQ(m.GetColorValue(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(m.GetVector("_LightDirection"), Vector4(0, -1, 0, 0));
    EXPECT_EQ(m.GetTexture("_CamoTex"), camo);
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.25f, 0));
    EXPECT_EQ(m.MainTextureValue(), nullptr) << "an offset alone sets no texture";
    // The names come back sorted, not in the order they were set.
    EXPECT_EQ(m.PropertyNames(),
              (std::vector<std::string>{"_CamoTex", "_Color", "_LightDirection", "_MainTex", "_Size"}));

    m.SetTexture("_CamoTex", nullptr);
    EXPECT_EQ(m.GetTexture("_CamoTex"), nullptr);

    // Copies blur independently of each other.
    Material copy(m);
    copy.SetFloat("_Size", 0.9f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Size"), 1.8f);
    EXPECT_EQ(copy.Name(), "paint");
    EXPECT_EQ(MakeMaterial("")->Name(), "Blur") << "a material without a name of its own takes its shader's";
    EXPECT_EQ(MakeMaterial("")->PassCount(), 2);
}

TEST_F(RendererTest, MaterialMakesOnePerObjectCopyAndLeavesTheSharedOneAlone) {
    auto base = MakeMaterial("Tank");
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(base);
    rb->SetSharedMaterial(base);

    // The first call makes the copy and puts it in the shared slot as well, so later calls and
    // drawing use the same object.
    auto own = ra->Material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, base);
    EXPECT_EQ(own->Name(), "Tank (Instance)");
    EXPECT_EQ(ra->Material(), own) << "the copy is made once";
    EXPECT_EQ(ra->SharedMaterial(), own) << "from then on the renderer draws with its copy";
    // Only the copy gets the value. A write reaching the base would change b too, which still
    // draws with it.
    own->SetFloat("_Size", 3);
    EXPECT_EQ(base->GetFloat("_Size"), 0.0f);
    EXPECT_EQ(rb->SharedMaterial(), base);

    // A copied renderer shares what the original held, and makes a copy of its own when asked.
    Node* clone = Instantiate(a);
    auto* rc = clone->GetComponent<Renderer>();
    EXPECT_EQ(rc->SharedMaterial(), own);
    auto cloneOwn = rc->Material();
    EXPECT_NE(cloneOwn, own);
    EXPECT_EQ(cloneOwn->GetFloat("_Size"), 3.0f);

    // Assigning a shared material ends the renderer's hold on its old copy, so the next Material
    // call copies afresh and the base stays untouched.
    ra->SetSharedMaterial(base);
    EXPECT_NE(ra->Material(), base) << "a new shared material is copied again";

    auto* empty = Node::Create("e")->AddComponent<MeshRenderer>();
    // With no material there is nothing to copy, so the result is null and no default is made up.
    EXPECT_EQ(empty->Material(), nullptr);
    EXPECT_TRUE(empty->Materials().empty());
}

TEST_F(RendererTest, BoundsFollowTheNodeTransform) {
    Node* n = Node::Create("n");
    auto* r = n->AddComponent<MeshRenderer>();
    // A centre and a full size. Scaling x by 2 makes the box 4 x 2 x 4, so after the quarter turn
    // both x and z measure 4.
    r->SetLocalBounds({0, 1, 0}, {2, 2, 4});
    n->SetPosition({10, 0, 0});
    n->SetLocalScale({2, 1, 1});
    n->SetEulerAngles({0, 90, 0});  // local +Z turns to world +X, local +X to world -Z
    EXPECT_NEAR(r->Bounds().center.x, 10, 1e-4f);
    EXPECT_NEAR(r->Bounds().center.y, 1, 1e-4f);
    EXPECT_NEAR(r->Bounds().Size().x, 4, 1e-4f);
    EXPECT_NEAR(r->Bounds().Size().y, 2, 1e-4f);
    EXPECT_NEAR(r->Bounds().Size().z, 4, 1e-4f);
    n->SetEulerAngles({0, 45, 0});
    // The bounds stay aligned with the world axes and have to enclose the turned box: each 4-long
    // side adds 4 * 0.707, about 5.66 together.
    EXPECT_NEAR(r->Bounds().Size().x, (4 + 4) * std::sqrt(0.5f), 1e-3f);
}

TEST_F(RendererTest, VisibleOnlyInsideTheViewOfAnEnabledCamera) {
    Node* camNode = Node::Create("cam");
    auto* cam = camNode->AddComponent<Camera>();
    // 60 degrees is the vertical angle. At z = 10 the view reaches 10 * tan(30), about 5.8, up and
    // down, and twice that, about 11.5, sideways, so x = 11 is in while x = 100 and y = 50 are
    // out.
    cam->SetFieldOfView(60);
    cam->SetFarClipPlane(100);
    Node* n = Node::Create("target");
    auto* r = n->AddComponent<MeshRenderer>();

    struct Case {
        Vector3 position;
        bool visible;
    } cases[] = {
        {{0, 0, 10}, true},    {{0, 0, -10}, false}, {{0, 0, 150}, false}, {{0, 0, 100.4f}, true},
        {{100, 0, 10}, false}, {{11, 0, 10}, true},  {{0, 0, 0}, true},    {{0, 50, 10}, false},
    };
    for (const Case& c : cases) {
        n->SetPosition(c.position);
        EXPECT_EQ(r->IsVisible(), c.visible) << c.position.x << "," << c.position.y << "," << c.position.z;
    }

    // Back to a visible place. Below, each switch is undone before the next is tried, so every
    // false has a single cause.
    n->SetPosition({0, 0, 10});
    n->SetLayer(8);
    cam->SetCullingMask(~(1u << 8));
    EXPECT_FALSE(r->IsVisible()) << "layer culled";
    cam->SetCullingMask(~0u);
    r->SetEnabled(false);
    EXPECT_FALSE(r->IsVisible());
    r->SetEnabled(true);
    cam->SetEnabled(false);
    EXPECT_FALSE(r->IsVisible()) << "no enabled camera";
}

}  // namespace
