#include "EngineFixture.h"
#include "PictureReference.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

std::filesystem::path ReferenceDir() {
    return testsupport::SourceDir() / "tests" / "engine" / "render" / "reference";
}

class SceneRenderTest : public testsupport::EngineTest {
protected:
    SceneRenderTest() {
        Screen::SetResolution(160, 90, true);
        RenderSettings::SetAmbientLight({0.25f, 0.25f, 0.3f, 1});
    }

    static std::shared_ptr<Material> Solid(const Color& c) {
        auto m = std::make_shared<Material>(nullptr, "Solid");
        m->SetColorValue(c);
        return m;
    }
    MeshRenderer* Shape(std::shared_ptr<const RenderMesh> mesh, const Vector3& at, const Color& c,
                        const Vector3& scale = {1, 1, 1}) {
        Node* n = Node::Create("shape");
        n->SetPosition(at);
        n->SetLocalScale(scale);
        auto* r = n->AddComponent<MeshRenderer>();
        r->SetMesh(std::move(mesh));
        r->SetSharedMaterial(Solid(c));
        return r;
    }
    Camera* LookingAt(const Vector3& from, const Vector3& at, const Color& background = {0.1f, 0.1f, 0.15f, 1}) {
        Node* n = Node::Create("camera");
        n->SetPosition(from);
        n->LookAt(at);
        auto* cam = n->AddComponent<Camera>();
        cam->SetBackgroundColor(background);
        cam->SetFieldOfView(50);
        return cam;
    }
    Light* Sun(const Vector3& euler) {
        Node* n = Node::Create("sun");
        n->SetEulerAngles(euler);
        return n->AddComponent<Light>();
    }
    // A box, a sphere and a cylinder on a plane, lit from the upper left.
    Camera* PrimitivesScene() {
        Shape(MeshPrimitives::Plane(), {0, 0, 0}, {0.8f, 0.8f, 0.8f}, {0.6f, 1, 0.6f});
        Shape(MeshPrimitives::Box(), {-1.6f, 0.5f, 0.2f}, {0.9f, 0.2f, 0.2f})->GetNode()->SetEulerAngles({0, 30, 0});
        Shape(MeshPrimitives::Sphere(), {0, 0.6f, -0.3f}, {0.2f, 0.8f, 0.3f}, {1.2f, 1.2f, 1.2f});
        Shape(MeshPrimitives::Cylinder(), {1.6f, 0.75f, 0.3f}, {0.2f, 0.4f, 0.9f}, {0.8f, 0.75f, 0.8f});
        Sun({50, 30, 0});
        return LookingAt({0, 3.2f, -6}, {0, 0.4f, 0});
    }

    static Color32 At(const PixelBuffer& p, const Vector3& screen) {
        return p.Get(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

TEST_F(SceneRenderTest, PrimitivesUnderASunMatchTheReferenceAndARenderTextureGetsTheSamePixels) {
    Camera* cam = PrimitivesScene();
    PixelBuffer screen = ScreenCapture::ReadScreen();
    testsupport::ExpectLikeReference(screen, ReferenceDir() / "primitives.png");

    // Lit faces are brighter than faces turned from the sun, and every shape lands where the camera maps it.
    Color32 sphereTop = At(screen, cam->WorldToScreenPoint({-0.25f, 1.1f, -0.5f}));
    Color32 sphereSide = At(screen, cam->WorldToScreenPoint({0.55f, 0.45f, -0.45f}));
    EXPECT_GT(sphereTop.g, sphereSide.g + 40);
    EXPECT_GT(At(screen, cam->WorldToScreenPoint({-1.6f, 0.5f, -0.3f})).r, 120) << "box";
    EXPECT_GT(At(screen, cam->WorldToScreenPoint({1.6f, 0.75f, -0.1f})).b, 100) << "cylinder";
    EXPECT_EQ(At(screen, {2, 88, 0}), (Color32{26, 26, 38, 255})) << "background above the horizon";

    auto target = std::make_shared<RenderTexture>(160, 90);
    cam->SetTargetTexture(target);
    cam->Render();
    EXPECT_EQ(target->Pixels().Bytes(), screen.Bytes());
}

TEST_F(SceneRenderTest, CullingMaskHidesLayersAndFarPlaneCutsDistantShapes) {
    Camera* cam = LookingAt({0, 0, -5}, {0, 0, 0});
    MeshRenderer* left = Shape(MeshPrimitives::Box(), {-1, 0, 0}, {1, 1, 1});
    MeshRenderer* right = Shape(MeshPrimitives::Box(), {1, 0, 0}, {1, 1, 1});
    right->GetNode()->SetLayer(8);
    RenderSettings::SetAmbientLight(Color::White());
    const Color32 bg{26, 26, 38, 255}, white{255, 255, 255, 255};

    PixelBuffer all = ScreenCapture::ReadScreen();
    EXPECT_EQ(At(all, cam->WorldToScreenPoint({-1, 0, -0.5f})), white);
    EXPECT_EQ(At(all, cam->WorldToScreenPoint({1, 0, -0.5f})), white);

    cam->SetCullingMask(~(1u << 8));
    PixelBuffer masked = ScreenCapture::ReadScreen();
    EXPECT_EQ(At(masked, cam->WorldToScreenPoint({-1, 0, -0.5f})), white);
    EXPECT_EQ(At(masked, cam->WorldToScreenPoint({1, 0, -0.5f})), bg) << "layer 8 is not in the mask";

    cam->SetCullingMask(~0u);
    left->GetNode()->SetPosition({-1, 0, 20});
    cam->SetFarClipPlane(10);
    PixelBuffer far = ScreenCapture::ReadScreen();
    EXPECT_EQ(At(far, cam->WorldToScreenPoint({-1, 0, 19.5f})), bg) << "beyond the far plane";
}

TEST_F(SceneRenderTest, CamerasDrawByDepthIntoTheirRectanglesWithTheirClearFlags) {
    RenderSettings::SetAmbientLight(Color::White());
    Shape(MeshPrimitives::Sphere(), {0, 0, 0}, {1, 1, 0}, {2, 2, 2});
    Camera* over = LookingAt({0, 0, -5}, {0, 0, 0}, {0, 0, 1, 1});
    over->SetDepth(1);
    over->SetRect({0.5f, 0, 0.5f, 1});
    Camera* under = LookingAt({0, 0, -5}, {0, 0, 0}, {1, 0, 0, 1});
    EXPECT_EQ(under->Aspect(), 160.0f / 90.0f);
    EXPECT_FLOAT_EQ(over->Aspect(), 80.0f / 90.0f);

    PixelBuffer screen = ScreenCapture::ReadScreen();
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255};
    EXPECT_EQ(screen.Get(2, 45), red) << "the full-screen camera drew first";
    EXPECT_EQ(screen.Get(80, 2), blue) << "the deeper camera cleared its right half";
    EXPECT_EQ(screen.Get(157, 45), blue);
    Vector3 centre = over->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 120, 1e-3) << "the middle of the right half";
    EXPECT_EQ(At(screen, centre), yellow);
    // The sphere is 2 across at 5 away: about 23 pixels tall on a 90-pixel, 50-degree view; in the narrow
    // rectangle it keeps its height, so its outline agrees with the projection of its rim.
    Vector3 rimTop = over->WorldToScreenPoint({0, 0.97f, 0});
    Vector3 rimSide = over->WorldToScreenPoint({0.97f, 0, 0});
    EXPECT_EQ(At(screen, rimTop - Vector3(0, 1, 0)), yellow);
    EXPECT_EQ(At(screen, rimTop + Vector3(0, 2, 0)), blue);
    EXPECT_EQ(At(screen, rimSide + Vector3(2, 0, 0)), blue);
    EXPECT_EQ(At(screen, rimSide - Vector3(1, 0, 0)), yellow);

    over->SetClearFlags(CameraClearFlags::Depth);
    PixelBuffer depthOnly = ScreenCapture::ReadScreen();
    EXPECT_EQ(depthOnly.Get(157, 45), red) << "depth-only keeps the picture below";
    EXPECT_EQ(At(depthOnly, centre), yellow);

    over->SetClearFlags(CameraClearFlags::Nothing);
    over->SetDepth(-1);
    PixelBuffer nothing = ScreenCapture::ReadScreen();
    EXPECT_EQ(nothing.Get(157, 45), red) << "now drawn first and painted over";
}

TEST_F(SceneRenderTest, TrianglesCrossingTheNearPlaneAreClippedNotDropped) {
    RenderSettings::SetAmbientLight(Color::White());
    // A floor reaching far behind the camera and under it: its triangles cross the near plane.
    Shape(MeshPrimitives::Plane(), {0, 0, 0}, {0, 1, 0}, {20, 1, 20});
    Camera* cam = LookingAt({0, 1, 0}, {0, 0.5f, 10});
    PixelBuffer screen = ScreenCapture::ReadScreen();
    const Color32 green{0, 255, 0, 255}, bg{26, 26, 38, 255};
    Vector3 horizon = cam->WorldToScreenPoint({0, 0, 1000});
    for (int x : {0, 40, 80, 120, 159}) {
        EXPECT_EQ(screen.Get(x, 0), green) << x;
        EXPECT_EQ(screen.Get(x, static_cast<int>(horizon.y) - 3), green) << x;
        EXPECT_EQ(screen.Get(x, static_cast<int>(horizon.y) + 3), bg) << x;
    }
}

TEST_F(SceneRenderTest, TrianglesShowTheirFrontOnly) {
    RenderSettings::SetAmbientLight(Color::White());
    // Clockwise as the camera at the origin sees it: its front faces the camera.
    Mesh wall;
    wall.vertices = {{-2, -2, 6}, {0, 2, 6}, {2, -2, 6}};
    wall.indices = {0, 1, 2};
    Shape(MeshPrimitives::FromTriangles(wall), {0, 0, 0}, {0, 1, 0});
    Camera* cam = LookingAt({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(At(ScreenCapture::ReadScreen(), cam->WorldToScreenPoint({0, 0, 6})), (Color32{0, 255, 0, 255}));
    cam->GetNode()->SetPosition({0, 0, 12});
    cam->GetNode()->SetEulerAngles({0, 180, 0});
    EXPECT_EQ(At(ScreenCapture::ReadScreen(), cam->WorldToScreenPoint({0, 0, 6})), (Color32{26, 26, 38, 255}))
        << "seen from behind it is culled";
}

TEST_F(SceneRenderTest, TexturesArePerspectiveCorrectTiledAndFiltered) {
    RenderSettings::SetAmbientLight(Color::White());
    // Two texels across the floor's depth: near half red, far half blue, sampled exactly.
    auto stripes = std::make_shared<Texture2D>(1, 2, TextureFormat::RGBA32, false);
    stripes->SetFilter(FilterMode::Point);
    stripes->SetPixel(0, 0, {1, 0, 0, 1});
    stripes->SetPixel(0, 1, {0, 0, 1, 1});
    // One quad of two triangles, so that nothing but perspective-correct interpolation puts the change right.
    auto quad = std::make_shared<RenderMesh>();
    quad->geometry.vertices = {{-1, 0, -5}, {-1, 0, 5}, {1, 0, 5}, {1, 0, -5}};
    quad->geometry.indices = {0, 1, 2, 0, 2, 3};
    quad->normals.assign(4, {0, 1, 0});
    quad->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    MeshRenderer* floor = Shape(quad, {0, 0, 10}, Color::White());
    floor->SharedMaterial()->SetMainTexture(stripes);
    Camera* cam = LookingAt({0, 3, 0}, {0, 0, 10});
    PixelBuffer screen = ScreenCapture::ReadScreen();
    // The texture changes at the floor's middle (z = 10), which lies well above the middle of the floor's
    // outline on screen (the far half looks shorter): affine texture coordinates would put it there.
    Vector3 middle = cam->WorldToScreenPoint({0, 0, 10});
    Vector3 nearEdge = cam->WorldToScreenPoint({0, 0, 5}), farEdge = cam->WorldToScreenPoint({0, 0, 15});
    ASSERT_GT(middle.y, (nearEdge.y + farEdge.y) / 2 + 3);
    ASSERT_GT(nearEdge.y, 0);
    ASSERT_LT(farEdge.y, 90);
    EXPECT_EQ(screen.Get(80, static_cast<int>(middle.y) - 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(screen.Get(80, static_cast<int>(middle.y) + 1), (Color32{0, 0, 255, 255}));

    // Tiled twice: four stripes; bilinear filtering blends across each change.
    floor->SharedMaterial()->SetMainTextureScale({1, 2});
    PixelBuffer tiled = ScreenCapture::ReadScreen();
    Vector3 quarter = cam->WorldToScreenPoint({0, 0, 7.5f});
    EXPECT_EQ(tiled.Get(80, static_cast<int>(quarter.y) - 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(tiled.Get(80, static_cast<int>(quarter.y) + 1), (Color32{0, 0, 255, 255}));
    stripes->SetFilter(FilterMode::Bilinear);
    Color32 blended = At(ScreenCapture::ReadScreen(), quarter);
    EXPECT_GT(blended.r, 60);
    EXPECT_GT(blended.b, 60);
    EXPECT_EQ(blended.g, 0);
}

TEST_F(SceneRenderTest, LinesAndTrailsAreRibbonsOfTheirWidthAndColours) {
    Camera* cam = LookingAt({0, 0, -10}, {0, 0, 0}, Color::Black());
    auto* line = Node::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
    line->SetStartColor({1, 0, 0, 1});
    line->SetEndColor({0, 0, 1, 1});
    line->SetStartWidth(1);
    line->SetEndWidth(1);
    PixelBuffer screen = ScreenCapture::ReadScreen();
    // 1 wide at 10 away on a 50-degree, 90-pixel view: about 9.6 pixels.
    const float pixelsPerUnit = 45.0f / (10 * std::tan(25 * Mathf::Deg2Rad));
    Vector3 start = cam->WorldToScreenPoint({-3.8f, 0, 0}), end = cam->WorldToScreenPoint({3.8f, 0, 0});
    EXPECT_GT(At(screen, start).r, 230);
    EXPECT_LT(At(screen, start).b, 25);
    EXPECT_GT(At(screen, end).b, 230);
    EXPECT_EQ(At(screen, start + Vector3(0, 0.4f * pixelsPerUnit, 0)).g, 0);
    EXPECT_GT(At(screen, start + Vector3(0, 0.4f * pixelsPerUnit, 0)).r, 200) << "inside half the width";
    EXPECT_EQ(At(screen, start + Vector3(0, 0.7f * pixelsPerUnit, 0)), (Color32{0, 0, 0, 255})) << "outside";

    // A trail behind a node moving right: widest and opaque at the node, fading to nothing at its tail.
    line->SetEnabled(false);
    auto* trail = Node::Create("trail")->AddComponent<TrailRenderer>();
    trail->SetStartWidth(1);
    trail->SetEndWidth(0);
    trail->SetStartColor({0, 1, 0, 1});
    trail->SetEndColor({0, 1, 0, 0});
    trail->SetTime(100);
    for (int i = 0; i <= 8; ++i) {
        trail->GetNode()->SetPosition({-4.0f + i, 0, 0});
        Frames(1);
    }
    PixelBuffer trailed = ScreenCapture::ReadScreen();
    Color32 head = At(trailed, cam->WorldToScreenPoint({3.7f, 0, 0}));
    Color32 middle = At(trailed, cam->WorldToScreenPoint({0, 0, 0}));
    Color32 tail = At(trailed, cam->WorldToScreenPoint({-3.9f, 0, 0}));
    EXPECT_GT(head.g, 230);
    EXPECT_GT(middle.g, 100);
    EXPECT_LT(middle.g, 150);
    EXPECT_LT(tail.g, 20);
    EXPECT_EQ(At(trailed, cam->WorldToScreenPoint({0, 0.4f, 0})).g, 0) << "half as wide in the middle";
}

TEST_F(SceneRenderTest, ParticlesBlendBackToFrontAfterOpaqueShapes) {
    RenderSettings::SetAmbientLight(Color::White());
    Camera* cam = LookingAt({0, 0, -10}, {0, 0, 0}, Color::Black());
    auto particles = [&](const Vector3& at, const Color& c) {
        Node* n = Node::Create("ps");
        n->SetPosition(at);
        auto* ps = n->AddComponent<ParticleSystem>();
        ps->Main().startSpeed = 0;
        ps->Main().startSize = 2;
        ps->Main().startColor = c;
        ps->Emission().enabled = false;
        ps->Emit(1);
        return ps;
    };
    // Made near first: drawn far first all the same.
    particles({0, 0, 0}, {0, 1, 0, 0.5f});
    particles({0, 0, 2}, {1, 0, 0, 0.5f});
    PixelBuffer screen = ScreenCapture::ReadScreen();
    Color32 centre = At(screen, cam->WorldToScreenPoint({0, 0, 0}));
    EXPECT_NEAR(centre.r, 64, 2) << "red first, then half of it under the green";
    EXPECT_NEAR(centre.g, 128, 2);

    // An opaque box between them hides the far one and is itself half covered by the near one.
    Shape(MeshPrimitives::Box(), {0, 0, 1}, {0, 0, 1}, {3, 3, 0.1f});
    Color32 boxed = At(ScreenCapture::ReadScreen(), cam->WorldToScreenPoint({0, 0, 0}));
    EXPECT_EQ(boxed.r, 0);
    EXPECT_NEAR(boxed.g, 128, 2);
    EXPECT_NEAR(boxed.b, 128, 2);
}

// A half-transparent sphere in front of the primitives: they show through it, blended, and it hides nothing.
TEST_F(SceneRenderTest, AHalfTransparentMeshBlendsOverTheOpaqueOnesAfterThem) {
    Camera* cam = PrimitivesScene();
    const PixelBuffer without = ScreenCapture::ReadScreen();
    // Made first and nearest the camera, so an opaque pass would draw it first.
    MeshRenderer* glass =
        Shape(MeshPrimitives::Sphere(), {-0.8f, 0.9f, -2.0f}, {0.3f, 0.6f, 1.0f, 0.5f}, {1.6f, 1.6f, 1.6f});
    const PixelBuffer screen = ScreenCapture::ReadScreen();
    testsupport::ExpectLikeReference(screen, ReferenceDir() / "transparent_mesh.png");

    // The box behind the glass shows through it, tinted: half its red is still there.
    const Vector3 box = cam->WorldToScreenPoint({-1.6f, 0.5f, -0.3f});
    const Color32 boxBefore = At(without, box), boxNow = At(screen, box);
    EXPECT_GT(boxNow.r, boxBefore.r / 3) << "the box shows through";
    EXPECT_LT(boxNow.r, boxBefore.r) << "under the glass";
    EXPECT_GT(boxNow.b, boxBefore.b) << "tinted blue";

    // Made opaque again, it hides what is behind.
    glass->SharedMaterial()->SetColorValue({0.3f, 0.6f, 1.0f, 1.0f});
    const Color32 opaque = At(ScreenCapture::ReadScreen(), box);
    EXPECT_LT(opaque.r, boxNow.r);
}

TEST_F(SceneRenderTest, PixelsAreDrawnOnlyWhenAsked) {
    Camera* screenCam = LookingAt({0, 0, -5}, {0, 0, 0});
    Camera* textureCam = LookingAt({0, 0, -5}, {0, 0, 0}, {1, 0, 0, 1});
    auto target = std::make_shared<RenderTexture>(8, 8);
    textureCam->SetTargetTexture(target);
    Frames(3);
    EXPECT_EQ(screenCam->RenderCount(), 0);
    EXPECT_EQ(textureCam->RenderCount(), 0);

    // Reading a render texture draws the cameras aiming at it, once per frame at most.
    RenderTexture::SetActive(target);
    Texture2D grab(8, 8);
    grab.ReadPixels({0, 0, 8, 8}, 0, 0);
    grab.ReadPixels({0, 0, 8, 8}, 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(textureCam->RenderCount(), 1);
    EXPECT_EQ(screenCam->RenderCount(), 0);
    EXPECT_EQ(grab.Pixels().Get(3, 3), (Color32{255, 0, 0, 255}));

    // Reading the screen draws the screen's cameras and the texture cameras not yet drawn this frame.
    ScreenCapture::ReadScreen();
    EXPECT_EQ(screenCam->RenderCount(), 1);
    EXPECT_EQ(textureCam->RenderCount(), 1);
    Frames(1);
    ScreenCapture::ReadScreen();
    EXPECT_EQ(screenCam->RenderCount(), 2);
    EXPECT_EQ(textureCam->RenderCount(), 2);
}

}  // namespace
