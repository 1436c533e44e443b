/*
 * Photographs a settled tank through the game's follow camera and then through a second camera
 * above it. Geometry comes first: the bounds of the tank's parts are compared with the ground and
 * with each other. Then chosen world points are projected to pixels and the colours found there
 * compared, and last both whole pictures are held against stored references. No frames run between
 * taking a picture and projecting its points, so the pixels and the scene still agree.
 */
#include "tests/game/battle/TankFixture.h"

#include "EngineFixture.h"
#include "PictureReference.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/content/CoreTemplates.h"

namespace {

using engine::Color32;
using engine::PixelBuffer;
using engine::Vector3;

// A catalogue tank standing on a lit test ground, photographed as a player sees it and from above. The pictures are
// written beside the test binary for a person to look at.
class TankPictureTest : public testsupport::TankTest {
protected:
    static constexpr engine::Color kSky{0.55f, 0.7f, 0.85f, 1.0f};

    // The resolution is part of the test: the pixel margins further down are meant for a screen
    // 180 pixels high, and the references are compared with pictures of this size.
    void SetUp() override {
        engine::Screen::SetResolution(320, 180, true);
        engine::RenderSettings::SetAmbientLight({0.3f, 0.31f, 0.36f, 1.0f});
        Korvalde::Content::RegisterCoreTemplates(engine::Resources::Get());
        StaticController::Load();
        // A battle starts with the loading overlay put away; the picture is of the battle.
        StaticController::LoadLevel->SceneLoaded();
        WorldController::FightUi = engine::Node::Create("FightUI")->AddComponent<FightUI::FightUI>();
    }
    // StaticController keeps its state in statics, which outlive the fixture; this runs even after
    // a fatal assertion, so the next test does not inherit the battle set up here.
    void TearDown() override { StaticController::ResetForTests(); }

    // The collider has no visible surface of its own here, so a plane is hung under its node. The
    // box is 2 high, so a local height of 1 puts the plane on its top face, where the tracks rest.
    void LitGround() {
        engine::BoxCollider* ground = Ground({200.0f, 2.0f, 200.0f});
        engine::Node* surface = engine::Node::Create("Surface", ground->GetNode());
        surface->SetLocalPosition({0.0f, 1.0f, 0.0f});
        surface->SetLocalScale({20.0f, 1.0f, 20.0f});
        auto* renderer = surface->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(engine::MeshPrimitives::Plane());
        auto grass = std::make_shared<engine::Material>(nullptr, "Grass");
        grass->SetColorValue({0.40f, 0.55f, 0.33f, 1.0f});
        renderer->SetSharedMaterial(grass);
        engine::Node* sun = engine::Node::Create("Sun");
        sun->SetEulerAngles({44.0f, 60.0f, 0.0f});
        sun->AddComponent<engine::Light>()->SetIntensity(0.9f);
    }

    // Reads whatever the screen shows at the moment of the call, so the wanted camera must already
    // be set up. A failed write fails the test but still returns the pixels, and the later checks
    // can run.
    static PixelBuffer Picture(const std::string& name) {
        PixelBuffer picture = engine::ScreenCapture::ReadScreen();
        const auto file = std::filesystem::current_path() / name;
        EXPECT_TRUE(engine::Png::WriteFile(file, picture, false)) << file;
        return picture;
    }
    // The sum of the three channels, so a margin of 60 between two pixels means 20 per channel on
    // average.
    static int Brightness(const Color32& c) { return c.r + c.g + c.b; }
    // Fractions are cut off to reach a whole pixel, and y is passed on unflipped: the buffer and
    // the camera's projection must count rows from the same edge. The point has to lie on the
    // screen.
    static Color32 At(const PixelBuffer& p, const Vector3& screen) {
        return p.Get(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    // The reference comes from the source tree while Picture writes to the working directory, so
    // the two can share a file name.
    static std::filesystem::path Reference(const std::string& name) {
        return testsupport::SourceDir() / "tests" / "scenarios" / "reference" / name;
    }
};

TEST_F(TankPictureTest, ACatalogueTankSeenThroughTheFollowCameraAndFromAbove) {
    LitGround();
    TankController* tank = Spawn(1, {0.0f, 0.5f, 0.0f});
    // The tank is spawned half a unit up; this time lets it drop and settle before its bounds are
    // measured.
    Rt().RunFor(1.5f);
    engine::Node* node = tank->GetNode();
    // The result of Find is used at once, so each path must name an existing node that carries a
    // MeshRenderer.
    const auto bounds = [node](const std::string& part) {
        return node->Find(part)->GetComponent<engine::MeshRenderer>()->Bounds();
    };
    // Standing on its tracks with the gun forward: the bands touch the ground and the barrel reaches past the bow.
    for (const char* band : {"RightTrack/Band", "LeftTrack/Band"})
        EXPECT_NEAR(bounds(band).Min().y, 0.0f, 0.03f);
    EXPECT_GT(bounds("Head/MainGunPivot/MainGunBarrel").Max().z, bounds("Hull").Max().z + 1.0f);
    EXPECT_GT(bounds("Head/Turret/Shell").Max().y, bounds("Hull").Max().y + 0.5f);

    engine::Node* rig = engine::Resources::Get().Instantiate("Prefab/Game/TankCamera");
    auto* follow = rig->GetComponent<TankCameraControll>();
    StaticController::PlaceCamera(rig->Find("CameraRotate/CameraHolder"), nullptr);
    follow->Init(tank, engine::Node::Create("AutoTarget")->AddComponent<AutoTargetController>(), rig, {});
    // Gives the follow camera time to take its place behind the tank before the picture.
    Rt().RunFor(1.0f);
    engine::Camera* camera = follow->Camera();
    camera->SetBackgroundColor(kSky);
    const PixelBuffer behind = Picture("tank_follow.png");
    // From behind, the barrel runs up the screen from the turret, darker than the paint of the deck before it.
    const Vector3 muzzle = camera->WorldToScreenPoint(node->Find("Head/MainGunPivot/MainGunFirePoint")->Position());
    const Vector3 breech = camera->WorldToScreenPoint(bounds("Head/Turret/Shell").center);
    // Screen y grows upwards, so the muzzle, being further away from a camera behind the tank,
    // must have the larger y; nearly equal x values show that the gun points straight ahead.
    EXPECT_GT(muzzle.y, breech.y + 10.0f);
    EXPECT_NEAR(muzzle.x, breech.x, 2.0f);
    const Vector3 barrel = camera->WorldToScreenPoint(node->Find("Head/MainGunPivot/MainGunBarrel")->Position());
    // A point in the tank's own space, 2.4 behind its origin and 1.3 up, so it follows the tank
    // wherever it settled.
    const Vector3 deck = camera->WorldToScreenPoint(node->TransformPoint({0.0f, 1.3f, -2.4f}));
    EXPECT_LT(Brightness(At(behind, barrel)), Brightness(At(behind, deck)) - 60);

    engine::Node* above = engine::Node::Create("Above");
    // The tank faces +Z, so negative x and positive z put this camera to its left and ahead. It
    // stands about 22 units off, hence the narrow field of view to fill the picture.
    above->SetPosition({-11.0f, 17.0f, 9.0f});
    above->LookAt(node->Position());
    auto* top = above->AddComponent<engine::Camera>();
    top->SetFieldOfView(22.0f);
    top->SetBackgroundColor(kSky);
    // The follow camera still exists; a greater depth makes this one draw after it and so be the
    // one seen in the picture.
    top->SetDepth(camera->Depth() + 1.0f);
    const PixelBuffer fromAbove = Picture("tank_above.png");
    // Seen from above the left bow, the road wheels show lighter than the band round them.
    const Vector3 wheel = top->WorldToScreenPoint(node->Find("LeftTrack/Wheel1")->Position() - node->Right() * 0.23f);
    // Moving 0.46 along the tank's up direction takes the sample from the band's centre to its
    // upper run.
    const Vector3 band = top->WorldToScreenPoint(node->Find("LeftTrack/Band")->Position() + node->Up() * 0.46f);
    EXPECT_GT(Brightness(At(fromAbove, wheel)), Brightness(At(fromAbove, band)) + 60);

    testsupport::ExpectLikeReference(behind, Reference("tank_follow.png"));
    testsupport::ExpectLikeReference(fromAbove, Reference("tank_above.png"));
}

}  // namespace
