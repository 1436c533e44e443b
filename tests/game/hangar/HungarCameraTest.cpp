/*
 * Checks how the hangar's camera moves between preset views, turns under a drag, idles when let go
 * and keeps its distance, and which view the shops ask of it. MakeCamera() builds a small rig by
 * hand; a test then drives it through MovePositionStatic() or the pointer handlers, lets frames
 * run and reads back velocity, angles and positions. The static functions act on the one camera
 * that Instance() gives, so a test that builds several destroys the old one and runs frames before
 * making the next.
 */
#include "TankShopFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/PointerEventData.h"
#include "game/hangar/HungarCamera.h"
#include "game/hangar/shops/CamouflagesShopWindow.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/hangar/technologies/TechnoWindow.h"

#include <cmath>

namespace {

using shoptest::ShopTest;
using Type = HungarCamera::CameraPositionType;
using engine::Vector3;

class HungarCameraTest : public ShopTest {
protected:
    // A pivot at the origin with the camera 5 units behind it, and three presets: the centre view, a top view and
    // a right view without turning.
    HungarCamera* MakeCamera() {
        // Rig, pivot and camera are nested in that order, so turning the pivot swings the camera
        // round it at its distance.
        engine::Node* rig = engine::Node::Create("HungarCamera");
        engine::Node* pivot = engine::Node::Create("RotatePoint", rig);
        engine::Node* camera = engine::Node::Create("Camera", pivot);
        camera->SetLocalPosition({0.0f, 0.0f, -5.0f});
        auto* hangar = rig->AddComponent<HungarCamera>();
        hangar->RotatePoint.Reset(pivot);
        hangar->CameraTransform.Reset(camera);
        hangar->CameraPositions = {
            {Type::Center, {0.0f, 0.0f, -5.0f}, {}, {}, {}, false},
            {Type::Top, {0.0f, 3.0f, -4.0f}, {30.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {10.0f, 45.0f, 0.0f}, false},
            {Type::Right, {2.0f, 0.0f, -4.0f}, {}, {}, {0.0f, 90.0f, 0.0f}, true},
        };
        Frames();
        return hangar;
    }
    static void Drag(HungarCamera* camera, float dx, float dy) {
        engine::ui::PointerEventData data;
        data.delta = {dx, dy};
        camera->OnDrag(data);
    }
    static void Press(HungarCamera* camera, bool down) {
        engine::ui::PointerEventData data;
        if (down)
            camera->OnPointerDown(data);
        else
            camera->OnPointerUp(data);
    }
    // A shop screen from its template, initialised as the navigation does when it first finds it.
    template <class T>
    T* Screen(const char* path) {
        auto* screen = Res().Instantiate(path)->GetComponent<T>();
        screen->Init();
        return screen;
    }
    static Vector3 PivotAngles(HungarCamera* camera) {
        Vector3 angles = camera->RotatePoint->LocalEulerAngles();
        // Brings angles from 0 to 360 into the range around zero, 340 to -20 for instance, so they
        // can be compared with a negative bound.
        for (int i = 0; i < 3; ++i)
            if (angles[i] > 180.0f) angles[i] -= 360.0f;
        return angles;
    }
};

TEST_F(HungarCameraTest, PresetsMoveTheCameraOverOneSecond) {
    HungarCamera::MovePositionStatic(Type::Top);  // no hangar camera yet: nothing happens
    HungarCamera* camera = MakeCamera();
    EXPECT_EQ(HungarCamera::Instance(), camera);
    ASSERT_TRUE(camera->CurrentCameraPositionParams());
    EXPECT_EQ(camera->CurrentCameraPositionParams()->Type, Type::Center);
    EXPECT_FLOAT_EQ(camera->CameraDistance(), 5.0f);

    HungarCamera::MovePositionStatic(Type::Top);
    // The current preset changes at once; only the camera takes a second to get there.
    EXPECT_EQ(camera->CurrentCameraPositionParams()->Type, Type::Top);
    RunFor(0.5f);
    EXPECT_GT(camera->CameraBasePosition().y, 0.0f);
    EXPECT_LT(camera->CameraBasePosition().y, 3.0f);
    HungarCamera::MovePositionStatic(Type::Tower);  // not in the scene: the move stops where it is
    const Vector3 stopped = camera->CameraBasePosition();
    RunFor(1.0f);
    EXPECT_EQ(camera->CameraBasePosition(), stopped);
    EXPECT_EQ(camera->CurrentCameraPositionParams()->Type, Type::Top);

    // Top is already the current preset, but asking again takes up the stopped move; 1.1 seconds
    // cover the whole second with a little to spare.
    HungarCamera::MovePositionStatic(Type::Top);
    RunFor(1.1f);
    EXPECT_NEAR(camera->CameraBasePosition().y, 3.0f, 1e-4f);
    EXPECT_NEAR(camera->RotatePoint->LocalPosition().y, 1.0f, 1e-4f);

    engine::Destroy(camera->GetNode());
    Frames();
    EXPECT_EQ(HungarCamera::Instance(), nullptr);
}

TEST_F(HungarCameraTest, ADragStepIsScaledByTheScreenWidthAndBounded) {
    struct Case {
        float dragKoef;
        float yaw;
    };
    // 540 pixels are half of a width of 1080, so the step is 0.5 times DragKoef: 0.05 degrees for
    // 0.1, while 1000 would give 500 and is held at 20.
    const Case cases[] = {{0.1f, 0.05f}, {1000.0f, 20.0f}};
    for (const Case& c : cases) {
        HungarCamera* camera = MakeCamera();
        camera->DragKoef = c.dragKoef;
        Press(camera, true);
        const float before = PivotAngles(camera).y;
        const float speed = camera->RotateVelocity().y;
        Drag(camera, 540.0f, 0.0f);  // half the screen width
        EXPECT_NEAR(PivotAngles(camera).y - before, c.yaw, 1e-4f) << c.dragKoef;
        // The new speed is the mean of the old one and the step: from 2, with a step of 20, it
        // becomes 11.
        EXPECT_NEAR(camera->RotateVelocity().y, speed * 0.5f + c.yaw * 0.5f, 1e-4f) << c.dragKoef;
        engine::Destroy(camera->GetNode());
        Frames();
    }
}

TEST_F(HungarCameraTest, PitchIsHeldWithinItsBounds) {
    HungarCamera* camera = MakeCamera();
    camera->DragKoef = 1000.0f;
    Press(camera, true);
    Drag(camera, 0.0f, 100.0f);
    Drag(camera, 0.0f, 100.0f);
    EXPECT_NEAR(PivotAngles(camera).x, 20.0f, 1e-3f);
    // 40 degrees lie between the two bounds, twice what one horizontal step may cover, hence two
    // drags for the way down.
    Drag(camera, 0.0f, -300.0f);
    Drag(camera, 0.0f, -300.0f);
    EXPECT_NEAR(PivotAngles(camera).x, -20.0f, 1e-3f);
}

TEST_F(HungarCameraTest, ReleasedTheCameraSettlesToAnIdleTurnInTheLastDirection) {
    struct Case {
        float drag;
        float idle;
    };
    // A drag to the left leaves a turn of -2; a camera never touched turns at 2.
    const Case cases[] = {{-540.0f, -2.0f}, {0.0f, 2.0f}};
    for (const Case& c : cases) {
        HungarCamera* camera = MakeCamera();
        camera->DragKoef = 1000.0f;
        if (c.drag != 0.0f) {
            Press(camera, true);
            Drag(camera, c.drag, 0.0f);
            Press(camera, false);
        }
        // Long enough for the speed to come to rest on its idle value, as the checks below allow
        // only rounding error.
        Frames(2000);
        EXPECT_FLOAT_EQ(camera->RotateVelocity().y, c.idle) << c.drag;
        EXPECT_FLOAT_EQ(camera->RotateVelocity().x, 0.0f) << c.drag;
        engine::Destroy(camera->GetNode());
        Frames();
    }
}

TEST_F(HungarCameraTest, WhilePressedWithoutDraggingTheSpeedHalves) {
    HungarCamera* camera = MakeCamera();
    camera->DragKoef = 1000.0f;
    Press(camera, true);
    Drag(camera, 540.0f, 0.0f);
    const float after = camera->RotateVelocity().y;
    Frames();  // the drag's own frame
    EXPECT_FLOAT_EQ(camera->RotateVelocity().y, after);
    // No drag came before this frame while the pointer is still down, so the speed is halved, from
    // 11 to 5.5 for instance.
    Frames();
    EXPECT_FLOAT_EQ(camera->RotateVelocity().y, after * 0.5f);
    EXPECT_TRUE(camera->IsUse());
}

TEST_F(HungarCameraTest, ALockedViewNeitherDragsNorTurns) {
    HungarCamera* camera = MakeCamera();
    HungarCamera::MovePositionStatic(Type::Right);
    // Lets the one-second move end first, so that a later change of angle could come only from the
    // drag or the idle turn.
    RunFor(1.1f);
    const Vector3 angles = PivotAngles(camera);
    Press(camera, true);
    Drag(camera, 540.0f, 300.0f);
    Press(camera, false);
    Frames(10);
    EXPECT_EQ(camera->RotateVelocity(), Vector3(0.0f));
    EXPECT_NEAR(PivotAngles(camera).y, angles.y, 1e-3f);
}

TEST_F(HungarCameraTest, TheCameraKeepsOutOfWalls) {
    HungarCamera* camera = MakeCamera();
    // Without the idle turn the camera stays on the z axis, in line with the wall put up below.
    camera->RotateSpeed = 0.0f;
    camera->Acceleration = 100.0f;
    Frames();
    // With nothing in the way it hangs 0.1 short of the full distance: 5 times 0.98 is 4.9.
    EXPECT_NEAR(camera->CameraTransform->LocalPosition().z, -5.0f * (1.0f - 0.1f / 5.0f), 1e-4f) << "no wall";
    engine::Node* wall = engine::Node::Create("Wall");
    wall->SetPosition({0.0f, 0.0f, -1.0f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({10.0f, 10.0f, 0.1f});
    Frames(3);
    // The wall is only about 1 unit from the pivot, yet the camera comes no nearer than 1.9: the
    // minimum distance outranks the wall.
    EXPECT_NEAR(camera->CameraTransform->LocalPosition().z, -1.9f, 1e-3f) << "MinDistance - CameraSize / 2";
}

TEST_F(HungarCameraTest, TheShopsAskForTheirViews) {
    HungarCamera* camera = MakeCamera();
    camera->CameraPositions.push_back({Type::Right, {}, {}, {}, {}, false});
    // Index 2 is still the locked Right view, as its unlocked replacement was added at the end;
    // Center, Top and the new Right remain.
    camera->CameraPositions.erase(camera->CameraPositions.begin() + 2);
    engine::Node::Create(TankShopWindow::DefaultTankObjectName, engine::Node::Create("TankPlace"));
    const auto preset = [camera] { return camera->CurrentCameraPositionParams()->Type; };

    auto* garage = Screen<TankShopWindow>("Screens/TankShopWindow");
    garage->Show({});
    EXPECT_EQ(preset(), Type::Top);
    garage->Hide(nullptr);
    EXPECT_EQ(preset(), Type::Center);

    auto* techno = Screen<TechnoWindow>("Screens/TechnoWindow");
    techno->Show({});
    EXPECT_EQ(preset(), Type::Right);
    techno->Hide(nullptr);
    EXPECT_EQ(preset(), Type::Center);

    auto* paint = Screen<CamouflagesShopWindow>("Screens/CamouflagesShopWindow");
    EXPECT_EQ(preset(), Type::Top) << "the paint shop asks for its view when it is first initialised";
    paint->Hide(nullptr);
    EXPECT_EQ(preset(), Type::Center);
    paint->Show(Korvalde::UI::ScreenArgs{});
    EXPECT_EQ(preset(), Type::Center) << "and not when it shows";
}

}  // namespace
