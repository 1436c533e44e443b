// The display hub on a small battle scene made in code: what a level start wires, the clock's length, the training
// ground, the respawn, the projection of the floating markers and the pause button.
#include "tests/game/match/SetupFixture.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/battle/display/FightInput.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/PauseWindow.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/display/WeaponCursorObject.h"
#include "game/battle/world/tank/TankController.h"
#include "game/battle/world/weapons/WeaponController.h"
#include "game/battle/world/weapons/WeaponList.h"
#include "game/battle/world/weapons/WeaponObject.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/store/SavePrefs.h"

#include <string>
#include <vector>

namespace {

using Place = Weapon::WeaponPlace;

class HubInitTest : public testsupport::SetupTest {
protected:
    Scene scene;
    FightUI::FightUI* display = nullptr;
    TankController* tank = nullptr;

    // The scene up to its level start; `beforeStart` changes the player's tank or the display first.
    void StartLevel(bool starterBattle = false, const std::function<void()>& beforeStart = {}) {
        PlayMission(1.0f);
        if (!starterBattle) PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::DeathMatchWon, 5.0f);
        scene = BuildScene();
        display = WorldController::FightUi.Get();
        ASSERT_TRUE(display);
        tank = static_cast<TankController*>(WorldController::PlayerMachine.Get());
        ASSERT_TRUE(tank);
        if (!display->WeaponCursorParent) {
            // The pooled cursors, for a display that has none of its own.
            engine::Node* pool = engine::Node::Create("Cursors", display->GetNode());
            for (int i = 0; i < 3; ++i)
                engine::Node::Create("Cursor" + std::to_string(i), pool)->AddComponent<FightUI::WeaponCursorObject>();
            display->WeaponCursorParent = pool;
        }
        if (!display->TopPanel->HealthBar)
            display->TopPanel->HealthBar = display->TopPanel->GetNode()->AddComponent<engine::ui::Image>();
        if (beforeStart) beforeStart();
        scene.world->StartLevel();
    }
    // The match controller's start runs after the set-up's real-time wait; this scene has no waiting window, so
    // game time is let run by hand, as its countdown would.
    void Play() {
        Rt().RunForReal(1.0f);
        engine::Time::SetTimeScale(1.0f);
        ASSERT_TRUE(GameController::isGame);
    }

    // An EMS launcher on the tank's head, the one kind of weapon that fills the action place.
    // The tanks of the catalogue carry an action mount; a tank built without one shows no action button.
    void DismountAction() {
        auto& mounts = tank->GetComponent<WeaponController>()->weapons;
        std::erase_if(mounts, [](const engine::Ref<WeaponObject>& mount) {
            return mount && WeaponList::WeaponPlace(mount->Weapon) == Place::Action;
        });
    }

    engine::Node* FirePoint(Place place) const {
        return tank->GetComponent<WeaponController>()->Mount(place)->FirePoint.Get();
    }
};

struct ClockCase {
    int32_t step;
    bool starter;
    float seconds;
};

class HubClockTest : public HubInitTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(HubClockTest, TheClockRunsThreeMinutesTwoInAStarterBattleAndThreeInTheTutorialBattle) {
    Korvalde::SavePrefs::SetInt("HungarTutorial", GetParam().step, false);
    StartLevel(GetParam().starter);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Timer Start"));
    EXPECT_FLOAT_EQ(TopPanel::TimeLeft(), GetParam().seconds);
    EXPECT_TRUE(display->TopPanel->GetNode()->ActiveSelf());
    EXPECT_TRUE(display->PauseButton->Interactable());
}

INSTANTIATE_TEST_SUITE_P(Lengths, HubClockTest,
                         testing::Values(ClockCase{13, false, 180.0f}, ClockCase{13, true, 120.0f},
                                         ClockCase{9, true, 180.0f}, ClockCase{9, false, 180.0f}));

TEST_F(HubInitTest, TheTrainingGroundRunsNoClockHidesTheTopAndTheScoreboardButtonAndLocksThePause) {
    PolygonTutorial::isActive = true;
    StartLevel();
    EXPECT_FLOAT_EQ(TopPanel::TimeLeft(), 0.0f);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Timer Start"));
    EXPECT_FALSE(display->TopPanel->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(display->StatisticsButton->canvasGroup->Alpha(), 0.0f);
    EXPECT_FALSE(display->PauseButton->Interactable());
    EXPECT_FALSE(FightInput::ClickButton("PauseButton"));
    log.Clear();
    display->ShowBinoculars(true);
    display->ShowBinoculars(false);
    EXPECT_FALSE(display->TopPanel->GetNode()->ActiveSelf()) << "leaving the zoom brings no top panel back";
    for (const engine::LogLine& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

class HubWeaponsTest : public HubInitTest, public testing::WithParamInterface<bool> {};

TEST_P(HubWeaponsTest, EveryWeaponPlaceTheTankHoldsGetsItsButtonAndACursorOnItsFirePoint) {
    const bool withAction = GetParam();
    StartLevel(false, [&] {
        if (!withAction) DismountAction();
    });
    EXPECT_TRUE(display->MachinegunShot->GetNode()->ActiveSelf());
    EXPECT_TRUE(display->SpecialShot->GetNode()->ActiveSelf());
    EXPECT_EQ(display->ActionButton->GetNode()->ActiveSelf(), withAction);
    EXPECT_TRUE(display->MachinegunShot->Initialized());
    EXPECT_EQ(display->ActionButton->Initialized(), withAction);
    EXPECT_FALSE(display->MachinegunShot->ShowReload) << "the machine gun shows no reload";
    EXPECT_TRUE(display->SpecialShot->ShowReload);
    EXPECT_TRUE(display->CursorOf(FirePoint(Place::Machinegun)));
    EXPECT_TRUE(display->CursorOf(FirePoint(Place::SpecialGun)));
    EXPECT_EQ(display->FreeCursorCount(), withAction ? 0u : 1u);
    if (withAction) {
        EXPECT_TRUE(display->CursorOf(FirePoint(Place::Action)));
    }
    ASSERT_TRUE(display->SpecialShot->Icon->GetSprite());
    EXPECT_EQ(display->SpecialShot->Icon->GetSprite()->name, "weapon_1");
}

INSTANTIATE_TEST_SUITE_P(ActionPlace, HubWeaponsTest, testing::Bool());

TEST_F(HubInitTest, TheFireButtonsFireTheTanksWeaponsAndTheStickDrivesIt) {
    StartLevel();
    Play();
    Rt().RunFor(0.5f);
    auto* weapons = tank->GetComponent<WeaponController>();
    ASSERT_LE(weapons->ShotDelay(Place::SpecialGun), 0.0f);
    ASSERT_TRUE(FightInput::PressFire(Place::SpecialGun));
    EXPECT_GT(weapons->ShotDelay(Place::SpecialGun), 0.0f) << "the main gun fired at the press";
    FightInput::ReleaseFire(Place::SpecialGun);

    const engine::Vector3 start = tank->position();
    const engine::Vector3 forward = tank->GetNode()->Forward();
    ASSERT_TRUE(FightInput::SetStick({0.0f, 1.0f}));
    Rt().RunFor(2.0f);
    EXPECT_GT(glm::dot(tank->position() - start, forward), 2.0f) << "the tank reads the stick";
    FightInput::ReleaseStick();
}

TEST_F(HubInitTest, AfterARespawnTheHealthBarIsFullAndTheOverlayClosedAtItsBase) {
    StartLevel();
    Play();
    tank->Hit(tank->MaxHealth * 0.4f, tank->position(), engine::Vec3::Forward, nullptr, Weapon::WeaponType::Maingun,
              false);
    ASSERT_LT(tank->health(), 1.0f);
    EXPECT_FLOAT_EQ(display->TopPanel->HealthBar->FillAmount(), tank->health()) << "the bar follows the tank's health";
    const engine::Vector3 base = display->BinocularsPanel->basePosition();
    display->ShowBinoculars(true);
    Rt().RunFor(0.5f);
    EXPECT_TRUE(display->BinocularsPanel->zoomActive());
    EXPECT_FALSE(display->TopPanel->IsShown());

    tank->Hit(1.0e9f, tank->position(), engine::Vec3::Forward, nullptr, Weapon::WeaponType::Maingun, false);
    ASSERT_FALSE(tank->isActive());
    display->PlayerReInit();
    EXPECT_FLOAT_EQ(display->TopPanel->HealthBar->FillAmount(), 1.0f);
    EXPECT_FALSE(display->BinocularsPanel->zoomActive());
    EXPECT_EQ(display->BinocularsPanel->movablePanel->LocalPosition(), base);
    EXPECT_TRUE(display->TopPanel->IsShown());
    tank->Hit(tank->MaxHealth * 0.5f, tank->position(), engine::Vec3::Forward, nullptr, Weapon::WeaponType::Maingun,
              false);
    ASSERT_LT(tank->health(), 1.0f);
    EXPECT_FLOAT_EQ(display->TopPanel->HealthBar->FillAmount(), tank->health())
        << "the new tank's health event is heard";
}

class HubProjectionTest : public HubInitTest, public testing::WithParamInterface<engine::Vector2> {};

TEST_P(HubProjectionTest, APointAheadIsProjectedInDisplayUnitsAndOneOnOrBehindTheCameraPlaneLandsOffScreen) {
    const engine::Vector2 screen = GetParam();
    engine::Screen::SetResolution(static_cast<int>(screen.x), static_cast<int>(screen.y), false);
    StartLevel();
    Frames(1);
    engine::Camera* camera = display->BattleCamera();
    ASSERT_TRUE(camera);
    const engine::Node* eye = camera->GetNode();
    const float scale = screen.x / 1080.0f;
    struct Case {
        const char* name;
        engine::Vector3 point;
        bool onScreen;
    };
    for (const Case& c : std::vector<Case>{{"ahead", eye->Position() + eye->Forward() * 20.0f, true},
                                           {"behind", eye->Position() - eye->Forward() * 20.0f, false},
                                           {"on the camera plane", eye->Position() + eye->Right() * 3.0f, false}}) {
        SCOPED_TRACE(c.name);
        const engine::Vector2 at = display->GetScreenPosition(c.point);
        if (!c.onScreen) {
            EXPECT_EQ(at, engine::Vector2(-100.0f, -100.0f));
            continue;
        }
        const engine::Vector3 pixels = camera->WorldToScreenPoint(c.point);
        EXPECT_NEAR(at.x, pixels.x / scale, 1e-3f);
        EXPECT_NEAR(at.y, pixels.y / scale, 1e-3f);
        EXPECT_NEAR(at.x, 540.0f, 1.0f) << "the centre of the 1080-unit-wide display";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HubProjectionTest,
                         testing::Values(engine::Vector2(1080.0f, 1920.0f), engine::Vector2(540.0f, 960.0f)));

TEST_F(HubInitTest, TheTopPanelLeavesTheDisplayAndShowsWhereItStood) {
    engine::Screen::SetResolution(1080, 1920, false);
    PlayMission(1.0f);
    scene = BuildScene();
    display = WorldController::FightUi.Get();
    engine::Node* panel = display->TopPanel->GetNode();
    const engine::Vector3 shown = panel->Position();
    scene.world->StartLevel();
    Play();
    Rt().RunFor(1.0f);
    EXPECT_EQ(panel->Parent()->Parent(), nullptr) << "the container is a root of the scene";
    EXPECT_TRUE(display->TopPanel->IsShown());
    EXPECT_NEAR(panel->Position().y, shown.y, 1e-3f);
    display->Hide();
    Rt().RunForReal(1.1f);
    EXPECT_FLOAT_EQ(engine::ui::CanvasGroup::CombinedAlpha(*panel), 1.0f) << "the display's fade leaves it alone";
}

TEST_F(HubInitTest, ThePauseButtonOpensNothingOnceTheMatchHasEnded) {
    StartLevel();
    GameController::isGame = false;
    EXPECT_TRUE(FightInput::ClickButton("PauseButton"));
    EXPECT_FALSE(PauseWindow::IsActive());
}

TEST_F(HubInitTest, TheZoomBonusGrowsWithTheZoomFromOne) {
    StartLevel();
    EXPECT_FLOAT_EQ(display->BonusDamage(), 1.0f);
    display->CameraControll->SetCameraZoom(3.0f);
    EXPECT_FLOAT_EQ(display->BonusDamage(), 2.5f);
}

}  // namespace
