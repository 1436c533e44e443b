/*
 * Drives the tank camera rig frame by frame and checks its zoom, its distance to scenery, its
 * pitch and roll, and its handling of drags. SetUp builds what the camera needs: templates, static
 * controller, fight UI, aim assistant, a tank with two marker nodes, and the rig with the camera
 * placed in its holder. A test may still adjust the markers before Bind, which passes everything
 * to Init and records the zoom callback. TearDown resets the static controller, since its state
 * would otherwise outlive the test.
 */
#include "game/battle/world/tank/TankCameraControll.h"

#include "TankFixture.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/content/CoreTemplates.h"

#include <cmath>
#include <vector>

namespace {

using engine::Vector3;

class TankCameraControllTest : public testsupport::TankTest {
protected:
    engine::Node* tankNode = nullptr;
    TankController* tank = nullptr;
    engine::Node* rig = nullptr;
    TankCameraControll* camera = nullptr;
    AutoTargetController* aim = nullptr;
    // Each value passed to the callback given to Init, in order. Init itself reports one false
    // before any zoom.
    std::vector<bool> heard;

    void SetUp() override {
        Korvalde::Content::RegisterCoreTemplates(engine::Resources::Get());
        StaticController::Load();
        WorldController::FightUi = engine::Node::Create("FightUI")->AddComponent<FightUI::FightUI>();
        aim = engine::Node::Create("AutoTarget")->AddComponent<AutoTargetController>();
        tankNode = engine::Node::Create("Tank");
        tank = tankNode->AddComponent<TankController>();
        tank->CameraRotatePoint = engine::Node::Create("CameraRotatePoint", tankNode);
        tank->CameraRotatePoint->SetLocalPosition({0.0f, 2.0f, 0.0f});
        tank->CameraPosition = engine::Node::Create("CameraPosition", tankNode);
        // Level with the rotate point and 8 behind it, which gives the resting camera distance of
        // 8.
        tank->CameraPosition->SetLocalPosition({0.0f, 2.0f, -8.0f});
        rig = engine::Resources::Get().Instantiate("Prefab/Game/TankCamera");
        camera = rig->GetComponent<TankCameraControll>();
        StaticController::PlaceCamera(rig->Find("CameraRotate/CameraHolder"), nullptr);
    }
    void TearDown() override { StaticController::ResetForTests(); }

    void Bind() {
        camera->Init(tank, aim, rig, [this](bool on) { heard.push_back(on); });
    }
    void Step(int steps = 1) { Rt().RunFrames(steps, 0.02f); }
    // Maps the angle to a signed one around zero, so that 350 reads as -10 and small pitches
    // compare cleanly.
    float PivotPitch() const { return engine::Mathf::DeltaAngle(0.0f, camera->CameraRotate()->LocalEulerAngles().x); }
};

TEST_F(TankCameraControllTest, TheBinocularsZoomInAndOutAtHalfASecondPerStep) {
    Bind();
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(camera->CameraZoom(), 1.0f);
    EXPECT_FLOAT_EQ(camera->Camera()->FieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(camera->Camera()->FarClipPlane(), 900.0f);

    camera->ZoomAction();
    EXPECT_TRUE(camera->ZoomIsActive());
    EXPECT_TRUE(WorldController::FightUi->BinocularsShown());
    EXPECT_EQ(camera->Camera()->GetNode()->Parent(), camera->CameraRotate()) << "the camera moves to the pivot";
    Rt().RunFor(0.55f);
    EXPECT_LT(camera->CameraZoom(), 3.0f);
    Rt().RunFor(0.55f);
    EXPECT_FLOAT_EQ(camera->CameraZoom(), 3.0f) << "one second from 1 to 3";
    EXPECT_NEAR(camera->Camera()->FieldOfView(), camera->ZoomCurva.Evaluate(3.0f) * 60.0f, 1e-4f);

    camera->ZoomAction();
    // Half a second takes the zoom roughly from 3 down to 2, so the next action starts in
    // mid-travel.
    Rt().RunFor(0.5f);
    camera->ZoomAction();  // back in from halfway
    const float from = camera->CameraZoom();
    ASSERT_GT(from, 1.2f);
    ASSERT_LT(from, 2.8f);
    // The time left is half a second per remaining step: from 2 it is 0.5 s, checked just before
    // the end at 0.45 s and just after it at 0.55 s.
    Rt().RunFor((3.0f - from) * 0.5f - 0.05f);
    EXPECT_LT(camera->CameraZoom(), 3.0f);
    Rt().RunFor(0.1f);
    EXPECT_FLOAT_EQ(camera->CameraZoom(), 3.0f) << "the time shrinks with the way left";
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true}));

    // No frame runs after this, so Reset must drop the zoom and return the camera to its holder at
    // once, without the animation.
    camera->Reset();
    EXPECT_FALSE(camera->ZoomIsActive());
    EXPECT_FLOAT_EQ(camera->CameraZoom(), 1.0f);
    EXPECT_EQ(camera->Camera()->GetNode()->Parent(), camera->CameraTransform());
    EXPECT_EQ(camera->Camera()->GetNode()->LocalPosition(), Vector3(0.0f));
}

TEST_F(TankCameraControllTest, SceneryBehindTheTankPullsTheCameraIn) {
    Bind();
    Step(10);
    const float base = engine::Vec3::Magnitude(camera->CameraTransform()->LocalPosition());
    EXPECT_NEAR(base, 8.0f, 1e-3f);
    const Vector3 follow = tank->CameraRotatePoint->Position();
    // Taken before the wall exists, while the camera is at full distance. Dividing a depth along z
    // by this direction's z share gives the length along a sloping line.
    const Vector3 toHolder = engine::Vec3::Normalized(camera->CameraTransform()->Position() - follow);
    engine::Node* wall = engine::Node::Create("Wall");
    wall->SetPosition({0.0f, 0.0f, -2.5f});
    wall->AddComponent<engine::BoxCollider>(Vector3(40.0f, 40.0f, 1.0f));
    Step();
    // The sphere of 0.1 stops 1.9 short of the wall's face along the line to the holder.
    EXPECT_NEAR(engine::Vec3::Magnitude(camera->CameraTransform()->LocalPosition()), 1.9f / -toHolder.z, 0.05f);
    engine::Destroy(wall);
    Step(2);
    EXPECT_NEAR(engine::Vec3::Magnitude(camera->CameraTransform()->LocalPosition()), base, 1e-3f);
}

TEST_F(TankCameraControllTest, ThePivotHoldsThePitchAgainstALookingDownHolder) {
    // Tilted before Bind, so that Init already finds the holder looking down.
    tank->CameraPosition->SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
    Bind();
    Step();
    EXPECT_NEAR(PivotPitch(), 15.0f, 0.05f) << "25 less half of 20";
    Step(200);
    // The pivot's own pitch adds to the holder's: it settles where x = 25 - (x + 20) / 2.
    EXPECT_NEAR(PivotPitch(), 10.0f, 0.1f);
}

TEST_F(TankCameraControllTest, TheCameraKeepsItsUpUntilTheTankIsWellPastTheHorizon) {
    Bind();
    // Sets the tank's roll and gives the rig two seconds to settle. A positive result means that
    // the camera is upright. The order of the calls below matters, because 93 degrees gives
    // opposite answers depending on whether the tank comes from 0 or from 100.
    auto rollTo = [&](float degrees) {
        tankNode->SetEulerAngles({0.0f, 0.0f, degrees});
        Step(100);
        return rig->Up().y;
    };
    EXPECT_LT(rollTo(93.0f), 0.0f) << "just past the horizon the camera still rolls with the tank";
    EXPECT_GT(rollTo(100.0f), 0.0f) << "well past it the camera turns upright";
    EXPECT_GT(rollTo(93.0f), 0.0f) << "and stays so on the way back";
    EXPECT_GT(rollTo(80.0f), 0.0f);
    EXPECT_NEAR(rig->Up().y, std::cos(80.0f * engine::Mathf::Deg2Rad), 0.02f) << "following the tank again";
}

TEST_F(TankCameraControllTest, AimPointsAndDragsNeverTurnTheCamera) {
    engine::Node* eye = engine::Node::Create("Eye");
    eye->SetPosition({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(TankCameraControll::GetTargetPoint(eye), Vector3(0.0f, 1.0f, 1000.0f)) << "open sky";
    engine::Node* wall = engine::Node::Create("Wall");
    wall->SetPosition({0.0f, 0.0f, 50.5f});
    wall->AddComponent<engine::BoxCollider>(Vector3(40.0f, 40.0f, 1.0f));
    // No frame runs between creating the wall and casting the ray, so the collider has to be
    // passed to physics by hand. Its near face is at 50.5 - 0.5 = 50.
    engine::Physics::SyncTransforms();
    EXPECT_NEAR(TankCameraControll::GetTargetPoint(eye).z, 50.0f, 1e-3f);

    Bind();
    Step(5);
    const engine::Quaternion before = rig->Rotation();
    // Gives the drag a target to clear.
    aim->PlayerCurrentTarget = tank;
    engine::ui::PointerEventData drag;
    drag.delta = {300.0f, 50.0f};
    camera->OnBeginDrag(drag);
    EXPECT_TRUE(camera->isUse());
    EXPECT_FALSE(aim->PlayerCurrentTarget) << "a drag resets the aim assistant";
    camera->OnDrag(drag);
    Step(5);
    camera->OnEndDrag(drag);
    EXPECT_FALSE(camera->isUse());
    EXPECT_LT(engine::Quat::Angle(before, rig->Rotation()), 0.01f);
    camera->CorrectCameraByShootingButton({10.0f, 0.0f});
    EXPECT_TRUE(camera->OneFrameUse());
}

}  // namespace
