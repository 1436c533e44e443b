// The display hub on a small battle scene made in code: what a level start wires, the clock's length, the training
// ground, the respawn, the projection of the floating markers and the pause button.
#include "tests/game/match/SetupFixture.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/AutotargetSupport.h"
#include "game/battle/display/BinocularsPanel.h"
#include "game/battle/display/EnemyHealthBar.h"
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

#include <limits>
#include <string>
#include <vector>

namespace {

using Place = Weapon::WeaponPlace;

// Drives one battle scene in two stages. StartLevel builds it and runs the level start, which is
// enough for tests of the wiring; Play then lets the match begin, which tests that shoot, drive or
// hit need. The display and tank pointers are filled in by StartLevel, so they are null before it.
class HubInitTest : public testsupport::SetupTest {
protected:
    Scene scene;
    FightUI::FightUI* display = nullptr;
    TankController* tank = nullptr;

    // The scene up to its level start; `beforeStart` changes the player's tank or the display first.
    void StartLevel(bool starterBattle = false, const std::function<void()>& beforeStart = {}) {
        PlayMission(1.0f);
        // Without recorded deathmatch wins the battle counts as a starter one, which the clock
        // test sees as 120 seconds instead of 180. The counter has to be raised before the level
        // starts.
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
        // Tests read the bar's fill, so a panel that has no bar gets a plain image before the
        // level start wires it.
        if (!display->TopPanel->HealthBar)
            display->TopPanel->HealthBar = display->TopPanel->GetNode()->AddComponent<engine::ui::Image>();
        // The hook runs once the tank and display exist but before the level start reads them, so
        // a mount removed here is already gone when buttons and cursors are handed out.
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
        // Empty references stay in the list; testing the mount first keeps the place lookup from
        // reading the weapon of a null one.
        std::erase_if(mounts, [](const engine::Ref<WeaponObject>& mount) {
            return mount && WeaponList::WeaponPlace(mount->Weapon) == Place::Action;
        });
    }

    // The tank must hold a mount at this place, because the result of Mount is used without a null
    // check. Tests that dismount the action weapon must not ask for its fire point.
    engine::Node* FirePoint(Place place) const {
        return tank->GetComponent<WeaponController>()->Mount(place)->FirePoint.Get();
    }
};

// One row of the clock table: the saved tutorial step, whether the player has no deathmatch wins
// yet, and the match length expected from the two.
struct ClockCase {
    int32_t step;
    bool starter;
    float seconds;
};

class HubClockTest : public HubInitTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(HubClockTest, TheClockRunsThreeMinutesTwoInAStarterBattleAndThreeInTheTutorialBattle) {
    // The step is saved before the level starts, since the clock's length is chosen there. At step
    // 13 the starter flag decides between 120 and 180 seconds; at step 9 the clock is 180 with
    // either flag.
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
    // The flag has to be up before the level start, which is where the clock, the top panel and
    // the pause button are set.
    PolygonTutorial::isActive = true;
    StartLevel();
    EXPECT_FLOAT_EQ(TopPanel::TimeLeft(), 0.0f);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Timer Start"));
    EXPECT_FALSE(display->TopPanel->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(display->StatisticsButton->canvasGroup->Alpha(), 0.0f);
    EXPECT_FALSE(display->PauseButton->Interactable());
    EXPECT_FALSE(FightInput::ClickButton("PauseButton"));
    // Earlier lines are dropped so that the loop below judges only what opening and closing the
    // zoom logs.
    log.Clear();
    display->ShowBinoculars(true);
    display->ShowBinoculars(false);
    EXPECT_FALSE(display->TopPanel->GetNode()->ActiveSelf()) << "leaving the zoom brings no top panel back";
    for (const engine::LogLine& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// The parameter says whether the tank keeps its action mount.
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
    // Each held place takes one cursor from a pool of three: three places leave 0 free, and
    // without the action mount 3 - 2 = 1 is left.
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
    // Half a second of play lets the main gun become ready. The next check makes sure of it, as a
    // delay already running would make the later "greater than zero" pass without a shot.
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
    // The dot product with the starting heading counts only the way made forward, so sliding
    // sideways or rolling back would not pass.
    EXPECT_GT(glm::dot(tank->position() - start, forward), 2.0f) << "the tank reads the stick";
    FightInput::ReleaseStick();
}

TEST_F(HubInitTest, AfterARespawnTheHealthBarIsFullAndTheOverlayClosedAtItsBase) {
    StartLevel();
    Play();
    tank->Hit(tank->MaxHealth * 0.4f, tank->position(), engine::Vec3::Forward, nullptr, Weapon::WeaponType::Maingun,
              false);
    // The hit need not cost exactly 40 percent. The test only needs health below full, and then
    // compares the bar with the tank's own fraction.
    ASSERT_LT(tank->health(), 1.0f);
    EXPECT_FLOAT_EQ(display->TopPanel->HealthBar->FillAmount(), tank->health()) << "the bar follows the tank's health";
    // The resting place is noted before the zoom opens, because the overlay's movable panel can be
    // elsewhere while the zoom is active.
    const engine::Vector3 base = display->BinocularsPanel->basePosition();
    display->ShowBinoculars(true);
    Rt().RunFor(0.5f);
    EXPECT_TRUE(display->BinocularsPanel->zoomActive());
    EXPECT_FALSE(display->TopPanel->IsShown());

    // A hit far above any health kills the tank while the zoom is still open, so the re-init has
    // both a dead tank and an open overlay to put right.
    tank->Hit(1.0e9f, tank->position(), engine::Vec3::Forward, nullptr, Weapon::WeaponType::Maingun, false);
    ASSERT_FALSE(tank->isActive());
    display->PlayerReInit();
    EXPECT_FLOAT_EQ(display->TopPanel->HealthBar->FillAmount(), 1.0f);
    EXPECT_FALSE(display->BinocularsPanel->zoomActive());
    EXPECT_EQ(display->BinocularsPanel->movablePanel->LocalPosition(), base);
    EXPECT_TRUE(display->TopPanel->IsShown());
    // A full bar after the re-init could simply have been set to 1. Only a second hit that moves
    // it shows that the bar follows health again.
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
    // The display is 1080 units wide on every screen. At 540 pixels the scale is 0.5, so the
    // centre pixel 270 becomes 270 / 0.5 = 540 units, the same as on the full-size screen.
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
            // Points that cannot be projected get this fixed spot outside the display. Without it,
            // a point behind the camera could come out mirrored onto the screen.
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
    // The steps of StartLevel are written out here because the panel's position has to be read
    // between building the scene and starting the level, before the panel is moved to its
    // container.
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
    // The fade of the display works on its own branch of the tree. The panel now hangs under a
    // separate root, so its combined alpha must still be 1 after the fade.
    display->Hide();
    Rt().RunForReal(1.1f);
    EXPECT_FLOAT_EQ(engine::ui::CanvasGroup::CombinedAlpha(*panel), 1.0f) << "the display's fade leaves it alone";
}

TEST_F(HubInitTest, ThePauseButtonOpensNothingOnceTheMatchHasEnded) {
    StartLevel();
    GameController::isGame = false;
    // The button still takes the click, unlike on the training ground where it is locked; it is
    // the ended match that keeps the window closed.
    EXPECT_TRUE(FightInput::ClickButton("PauseButton"));
    EXPECT_FALSE(PauseWindow::IsActive());
}

TEST_F(HubInitTest, TheZoomBonusGrowsWithTheZoomFromOne) {
    StartLevel();
    EXPECT_FLOAT_EQ(display->BonusDamage(), 1.0f);
    // The bonus grows more slowly than the zoom: a zoom of 3 gives 2.5, not 3.
    display->CameraControll->SetCameraZoom(3.0f);
    EXPECT_FLOAT_EQ(display->BonusDamage(), 2.5f);
}

// The top panel's strip stays readable near the horizon: a far tank's plate comes down until its clan line clears
// the strip, and the sight riding on an aim cursor just under the panel keeps its arms off the clock and health bar.
class FarTank final : public MapActiveObject {};

// Measures drawn edges in screen pixels, with y growing upwards: the panel's lower edge is the
// smallest corner y of its graphics, and a picture's top is its largest. Both helpers read world
// corners, so they hold after a node has been moved or reparented.
class HubTopStripTest : public HubInitTest {
protected:
    // The lowest screen pixel the top panel draws at (its shown pictures and texts).
    float PanelBottom() const {
        // Starting from infinity lets the first corner win; a panel with no graphics would leave
        // the result infinite.
        float bottom = std::numeric_limits<float>::infinity();
        for (const engine::ui::Graphic* shown :
             display->TopPanel->GetNode()->GetComponentsInChildren<engine::ui::Graphic>())
            for (const engine::Vector3& corner : engine::ui::RectTransform::Of(*shown->GetNode()).GetWorldCorners())
                bottom = std::min(bottom, corner.y);
        return bottom;
    }
    static float Top(const engine::ui::Graphic& shown) {
        float top = -std::numeric_limits<float>::infinity();
        for (const engine::Vector3& corner : engine::ui::RectTransform::Of(*shown.GetNode()).GetWorldCorners())
            top = std::max(top, corner.y);
        return top;
    }
};

TEST_F(HubTopStripTest, APlateNearTheHorizonComesDownBelowTheTopPanel) {
    // At 1080 pixels wide one display unit is one pixel, so the strip, drawn corners and anchored
    // positions can be compared without scaling.
    engine::Screen::SetResolution(1080, 1920, false);
    StartLevel();
    Play();
    engine::Camera* camera = display->BattleCamera();
    ASSERT_TRUE(camera);
    const float strip = display->MarkerCeiling();
    EXPECT_LT(strip, 1920.0f) << "the panel's strip lies across the top";
    struct Case {
        const char* where;
        float screenY;
        bool lowered;
    };
    for (const Case& c : {Case{"just under the strip", strip - 20.0f, true}, Case{"mid-screen", 960.0f, false}}) {
        SCOPED_TRACE(c.where);
        engine::Node* node = engine::Node::Create("FarTank");
        // The tank is placed 150 units ahead of the camera on the ray through the wanted pixel,
        // which puts it at a known height on the screen.
        node->SetPosition(camera->ScreenToWorldPoint({540.0f, c.screenY, 150.0f}));
        auto* far = node->AddComponent<FarTank>();
        far->MyFaction = DestroybleObject::Faction::Enemy;
        far->Name = "FarTank";
        far->ClanName = "North Guard";
        far->MaxHealth = 100.0f;
        far->Init();
        FightUI::EnemyHealthBar* plate = display->AutotargetSupport->HealthBars.front().Get();
        ASSERT_TRUE(plate);
        plate->Init(display->AutotargetSupport.Get(), display);
        plate->Show(far, nullptr);
        Frames(1);
        const engine::Vector2 at = engine::ui::RectTransform::Of(*plate->GetNode()).AnchoredPosition();
        // The comparison uses the projected centre of the tank, not the case's screenY, because
        // the centre need not coincide with the node's position.
        const engine::Vector2 projected = display->GetScreenPosition(far->center());
        EXPECT_LE(Top(*plate->ClanName), strip + 0.5f) << "the clan line clears the strip";
        if (c.lowered)
            EXPECT_LT(at.y, projected.y) << "the plate came down";
        else
            EXPECT_EQ(at, projected) << "a plate clear of the strip stays over its tank";
        // The same plate serves the next case, so it lets go of this tank before the tank is
        // destroyed.
        plate->InstantHide();
        engine::DestroyImmediate(node);
    }
}

TEST_F(HubTopStripTest, TheSightOnACursorUnderThePanelKeepsItsArmsOffTheClock) {
    engine::Screen::SetResolution(1080, 1920, false);
    StartLevel();
    Play();
    BinocularsPanel* binoculars = display->BinocularsPanel.Get();
    ASSERT_TRUE(binoculars && binoculars->movablePanel);
    FightUI::WeaponCursorObject* cursor = display->CursorOf(FirePoint(Place::SpecialGun));
    ASSERT_TRUE(cursor);
    // The aim at the horizon, just under the panel's drawn strip.
    const float bottom = PanelBottom();
    // The cursor is placed by hand and the sight refreshed directly. A frame in between could let
    // the cursor follow the real aim again.
    engine::ui::RectTransform::Of(*cursor->GetNode()).SetAnchoredPosition({540.0f, bottom - 40.0f});
    binoculars->Refresh();
    const engine::Vector3 sight = binoculars->movablePanel->Position();
    const engine::Vector3 aim = cursor->GetNode()->Position();
    EXPECT_NEAR(sight.x, aim.x, 0.5f) << "the sight still rides on the cursor";
    EXPECT_NEAR(sight.y, aim.y, 0.5f);
    size_t arms = 0;
    for (const engine::ui::GraphicOrder::Entry& entry : engine::ui::GraphicOrder::Collect()) {
        const engine::Node* node = entry.graphic->GetNode();
        if (node->Parent() != binoculars->movablePanel.Get()) continue;
        ++arms;
        // What counts is the visible part: an arm may reach above the panel's edge if its clip
        // cuts it there. With the edge at 1700, an arm reaching 1800 but clipped at 1700 passes.
        EXPECT_LE(std::min(Top(*entry.graphic), entry.clip.yMax), bottom + 0.5f) << node->Name();
    }
    // The count keeps the test from passing when the loop matched no pictures at all.
    EXPECT_GE(arms, 2u) << "both arms and the centre are drawn";
}

}  // namespace
