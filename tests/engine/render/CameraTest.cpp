/*
 * Checks the camera's projection maths, its choice of main camera and its rendering on request.
 * Most projection tests use a 200 x 100 screen and a 90 degree field of view, where the expected
 * pixels can be worked out by hand; a tilted camera is covered by converting points to the screen
 * and back. The rendering tests draw into a texture and read pixels, counters and the names of the
 * effects applied. Frames alone do not render here, so each drawing follows an explicit Render
 * call.
 */
#include "EngineFixture.h"

#include "engine/core/Node.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGradingEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::EngineTest {
protected:
    // The 2:1 shape makes the horizontal and vertical extents differ, so mixing up the axes
    // changes the results.
    CameraTest() { Screen::SetResolution(200, 100, true); }
    // The defaults put the camera at the origin looking along +Z. At 90 degrees the tangent of the
    // half angle is 1, so half the visible height equals the depth.
    Camera* MakeCamera(const Vector3& position = {0, 0, 0}, const Vector3& euler = {0, 0, 0}, float fov = 90.0f) {
        Node* n = Node::Create("cam");
        n->SetPosition(position);
        n->SetEulerAngles(euler);
        auto* c = n->AddComponent<Camera>();
        c->SetFieldOfView(fov);
        return c;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, WorldToScreenMatchesHandComputedPixels) {
    // 90 degrees vertical on a 200 x 100 screen: at depth 10 the view spans x in [-20, 20] and y in [-10, 10].
    Camera* cam = MakeCamera();
    // Take (10, 5, 10): the half extents at depth 10 are 20 and 10, so the point lies half way to
    // the right and top edges, at 100 + 50 = 150 and 50 + 25 = 75. The third screen component is
    // the depth in world units.
    struct Case {
        Vector3 world, screen;
    } cases[] = {
        {{0, 0, 10}, {100, 50, 10}},   {{20, 0, 10}, {200, 50, 10}}, {{-20, -10, 10}, {0, 0, 10}},
        {{10, 5, 10}, {150, 75, 10}},  {{0, 10, 20}, {100, 75, 20}}, {{0, 0, 0.3f}, {100, 50, 0.3f}},
        {{10, 0, -10}, {50, 50, -10}},  // behind: mirrored, negative depth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        // The viewport runs from 0 to 1 over the same area, so x and y are divided by the screen
        // size while the depth is left as it is.
        Vector3 vp = cam->WorldToViewportPoint(c.world);
        ExpectNear(vp, {c.screen.x / 200, c.screen.y / 100, c.screen.z});
    }
}

TEST_F(CameraTest, PointInTheCameraPlaneProjectsToFiniteValuesWithDepthZero) {
    Camera* cam = MakeCamera();
    // The depth is exactly zero here, so a plain perspective division would give infinity.
    Vector3 s = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_EQ(s.z, 0.0f);
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    EXPECT_GT(s.x, 200.0f) << "a point to the right lies off the right edge";
}

TEST_F(CameraTest, LeftHandedYawLooksAlongPlusXWithPlusZOnTheLeft) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 90, 0});
    Vector3 ahead = cam->WorldToScreenPoint({10, 0, 0});
    ExpectNear(ahead, {100, 50, 10});
    // Facing +X, the camera has -Z on its right. Five units toward +Z at depth 10 is a quarter of
    // the half width of 20, which puts the point near x = 75, left of the centre.
    Vector3 leftish = cam->WorldToScreenPoint({10, 0, 5});
    EXPECT_LT(leftish.x, 100.0f);
    Vector3 up = cam->WorldToScreenPoint({10, 3, 0});
    EXPECT_GT(up.y, 50.0f);
}

TEST_F(CameraTest, ScreenAndWorldConversionsAgreeForAPlacedCamera) {
    // Position, all three angles and the field of view differ from the defaults, so a wrong
    // rotation order or a missing offset would break the round trips below.
    Camera* cam = MakeCamera({3, 4, -5}, {20, 35, 10}, 60.0f);
    cam->SetNearClipPlane(0.5f);
    const Vector3 points[] = {{3, 4, 5}, {10, -2, 8}, {-4, 9, 20}, {3.5f, 4.2f, -4.0f}};
    for (const Vector3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        Vector3 s = cam->WorldToScreenPoint(p);
        // Points level with or behind the camera are passed over, since the ray checks need a
        // point ahead of it.
        if (s.z <= 0) continue;
        // The depth in s.z is what makes the way back unique; x and y alone describe a whole line
        // of points.
        ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f);

        Ray ray = cam->ScreenPointToRay(s);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The direction has unit length, so the dot product is the distance along the ray to the
        // spot nearest p. That spot equals p only if the ray passes through it.
        float along = glm::dot(p - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        ExpectNear(ray.GetPoint(along), p, 2e-3f);
        EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, 0.5f, 1e-4f) << "the ray starts on the near plane";
    }
}

TEST_F(CameraTest, AspectFollowsTheTargetUnlessSetByHand) {
    Camera* cam = MakeCamera();
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    Screen::SetResolution(1080, 1920, true);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1080.0f / 1920.0f);
    // The target replaces the screen as the source of the aspect and of the pixel size, so a point
    // straight ahead lands at (32, 16), the middle of the texture.
    cam->SetTargetTexture(std::make_shared<RenderTexture>(64, 32));
    EXPECT_EQ(cam->PixelWidth(), 64);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {32, 16, 5});
    // A value set by hand overrides the 2:1 target until ResetAspect makes the aspect follow the
    // target again.
    cam->SetAspect(1.0f);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = MakeCamera();
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    first->GetNode()->SetTag("MainCamera");
    second->GetNode()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    // Now one tagged camera is off through its component and the other through its node, and
    // either is enough to rule it out as the main one.
    second->GetNode()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first);

    untagged->SetDepth(5);
    first->SetDepth(-1);
    // The list is ordered by depth, so first at -1 precedes untagged at 5 although it was created
    // later. The second camera is missing because its node is inactive.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{first, untagged}));
}

TEST_F(CameraTest, RenderOnRequestDrawsIntoTheTargetWithItsActiveEffects) {
    Camera* cam = MakeCamera();
    cam->SetBackgroundColor({1, 0, 0, 1});
    auto* blur = cam->GetNode()->AddComponent<BlurEffect>();
    auto* grading = cam->GetNode()->AddComponent<ColorGradingEffect>();
    auto target = std::make_shared<RenderTexture>(64, 64);
    cam->SetTargetTexture(target);
    Frames(2);
    EXPECT_EQ(cam->RenderCount(), 0) << "headless cameras render only when asked";

    cam->Render();
    EXPECT_EQ(cam->RenderCount(), 1);
    EXPECT_EQ(cam->LastRenderFrame(), Time::FrameCount());
    EXPECT_EQ(target->RenderCount(), 1);
    EXPECT_EQ(target->Pixels().Get(0, 0), (Color32{255, 0, 0, 255})) << "nothing in view: the background";
    EXPECT_EQ(target->Pixels().Get(63, 63), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(cam->LastRenderEffects(), (std::vector<std::string>{"engine.BlurEffect"}))
        << "colour grading without a lookup texture does nothing";

    grading->SetLookupTexture(std::make_shared<Texture>(Texture{"lut", 256, 16}));
    // The roles are now swapped: grading has its lookup texture and takes effect, while a blur of
    // size zero is left out of the applied effects.
    blur->SetBlurSize(0);
    cam->Render();
    EXPECT_EQ(cam->LastRenderEffects(), (std::vector<std::string>{"engine.ColorGradingEffect"}));
    blur->SetBlurSize(2.5f);
    // The size is made nonzero again, so being disabled is the only reason left for the blur to be
    // skipped.
    blur->SetEnabled(false);
    cam->Render();
    EXPECT_EQ(cam->LastRenderEffects(), (std::vector<std::string>{"engine.ColorGradingEffect"}));
    // Three renders were made: the blur took part in the first, the grading in the second and
    // third.
    EXPECT_EQ(blur->AppliedCount(), 1);
    EXPECT_EQ(grading->AppliedCount(), 2);
}

// What a camera and its effects have rendered so far belongs to them: a copy has drawn nothing yet.
TEST_F(CameraTest, ACopyHasTheSettingsButNoRenderHistory) {
    Camera* cam = MakeCamera();
    cam->SetFieldOfView(40.0f);
    auto* blur = cam->GetNode()->AddComponent<BlurEffect>();
    auto target = std::make_shared<RenderTexture>(64, 64);
    cam->SetTargetTexture(target);
    cam->Render();
    ASSERT_EQ(blur->AppliedCount(), 1);

    Node* copy = Instantiate(cam->GetNode());
    auto* copyCam = copy->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(copyCam->FieldOfView(), 40.0f);
    // Comparing the shared pointers checks that both cameras refer to the same texture object, not
    // to equal ones.
    EXPECT_EQ(copyCam->TargetTexture(), target) << "a target texture is a shared asset";
    EXPECT_EQ(copyCam->RenderCount(), 0);
    // A frame number of -1 stands for a camera that has not rendered, which keeps it apart from
    // frame 0.
    EXPECT_EQ(copyCam->LastRenderFrame(), -1);
    EXPECT_TRUE(copyCam->LastRenderEffects().empty());
    EXPECT_EQ(copy->GetComponent<BlurEffect>()->AppliedCount(), 0);
}

}  // namespace
