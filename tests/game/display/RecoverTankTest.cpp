#include "TopFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/battle/display/PersMove.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/core/player/PlayerInfo.h"

#include <vector>

namespace testsupport {
namespace {

using Crystals = PlayerInfo::Param;

// The recovery panel of the display, watching a tank body that stands still unless a test moves it. Game time
// stands still, so no physics step changes what a test sets; the watch runs on real time all the same.
class RecoverTankTest : public TopDisplayTest {
protected:
    RecoverTankTest() {
        PlayerInfo::Init();
        SetCrystals(5.0f);
        engine::Node* tank = engine::Node::Create("Tank");
        tank->AddComponent<engine::BoxCollider>(engine::Vector3(3.0f, 2.0f, 6.0f));
        body = tank->AddComponent<engine::RigidBody>();
        body->SetUseGravity(false);
        start = engine::Node::Create("StartPosition");
        start->SetPosition({10.0f, 0.0f, 5.0f});
        start->SetEulerAngles({0.0f, 90.0f, 0.0f});
        stick = engine::Node::Create("Stick")->AddComponent<PersMove>();
        camera = engine::Node::Create("Camera")->AddComponent<TankCameraControll>();
        engine::Time::SetTimeScale(0.0f);
    }

    static void SetCrystals(float amount) {
        PlayerInfo::Add(Crystals::PremiumMoney, amount - PlayerInfo::Get(Crystals::PremiumMoney));
    }
    TankRecover& Recover() {
        TankRecover& recover = *Display().TankRecover;
        if (!started) {
            recover.Init(body, stick, start, camera);
            started = true;
        }
        return recover;
    }
    bool PanelShown() { return Recover().isActive() && Recover().GetNode()->ActiveSelf(); }
    // `count` checks, each with the tank as `pose` leaves it; false as soon as the panel shows.
    int ChecksUntilShown(int most, const std::function<void()>& pose = {}) {
        for (int i = 1; i <= most; ++i) {
            if (pose) pose();
            Recover().UpdateTimer();
            if (PanelShown()) return i;
        }
        return 0;
    }
    // Drives upright at 5 m/s along x for `seconds` worth of checks.
    void Drive(float seconds, float x0) {
        const int checks = static_cast<int>(seconds / TankRecover::_UPDATEDELAY + 0.5f);
        for (int i = 0; i < checks; ++i) {
            body->SetVelocity({5.0f, 0.0f, 0.0f});
            body->SetPosition({x0 + 0.5f * static_cast<float>(i), 0.0f, 0.0f});
            Recover().UpdateTimer();
        }
        body->SetVelocity(engine::Vec3::Zero);
    }

    engine::RigidBody* body = nullptr;
    engine::Node* start = nullptr;
    PersMove* stick = nullptr;
    TankCameraControll* camera = nullptr;
    bool started = false;
};

TEST_F(RecoverTankTest, StuckTimeOffersTheRecoveryOnlyWhenThePlayerReallyIsStuck) {
    struct Case {
        const char* name;
        float forward;
        float zoom;
        bool upsideDown;
        int shownAt;
    };
    for (const Case& c : std::vector<Case>{{"pushing against a wall", 0.5f, 1.0f, false, 31},
                                           {"pushing backwards", -0.5f, 1.0f, false, 31},
                                           {"zoomed in", 0.5f, 2.0f, false, 0},
                                           {"stick at rest", 0.0f, 1.0f, false, 0},
                                           {"barely pushing", 0.3f, 1.0f, false, 0},
                                           {"upside down", 0.0f, 1.0f, true, 20}}) {
        SCOPED_TRACE(c.name);
        started = false;
        Recover();
        stick->Direction = {0.0f, c.forward};
        camera->SetCameraZoom(c.zoom);
        EXPECT_EQ(ChecksUntilShown(100, [&] { TankRecover::NeedHelp = c.upsideDown; }), c.shownAt);
        EXPECT_FALSE(TankRecover::NeedHelp) << "the check that reads the flag clears it";
    }
}

TEST_F(RecoverTankTest, TheWatchRunsTenTimesASecondOfRealTime) {
    stick->Direction = {0.0f, 1.0f};
    Recover();
    EXPECT_EQ(Recover().RecoverPriceText->GetText(), "Recover the tank for 1");
    Rt().RunForReal(2.9f);
    EXPECT_FALSE(PanelShown());
    Rt().RunForReal(0.35f);
    EXPECT_TRUE(PanelShown()) << "shown at the 31st check, with game time frozen";
    // Moving again closes it.
    body->SetVelocity({3.0f, 0.0f, 0.0f});
    Rt().RunForReal(0.15f);
    EXPECT_FALSE(Recover().isActive());
}

TEST_F(RecoverTankTest, APlayerWhoCannotPayGetsNoWatchAndNoPanel) {
    SetCrystals(0.0f);
    stick->Direction = {0.0f, 1.0f};
    EXPECT_FALSE(Recover().Watching());
    SetCrystals(3.0f);
    Rt().RunForReal(5.0f);
    EXPECT_FALSE(PanelShown()) << "crystals that arrive later change nothing in this match";

    // Paying at the start but not when the stuck time runs out: no panel, and the stuck time starts again.
    started = false;
    EXPECT_TRUE(Recover().Watching());
    SetCrystals(0.0f);
    EXPECT_EQ(ChecksUntilShown(31), 0);
    EXPECT_FLOAT_EQ(Recover().FailTimer(), 0.0f);
}

TEST_F(RecoverTankTest, ARecoveryRightAfterTheStartPutsTheTankBackAtTheStartPoint) {
    Recover();
    body->SetPosition({50.0f, 3.0f, 50.0f});
    body->SetVelocity({0.5f, 0.0f, 0.0f});
    body->SetAngularVelocity({0.0f, 1.0f, 0.0f});
    Recover().Recover();
    EXPECT_EQ(body->Position(), start->Position());
    EXPECT_NEAR(body->GetNode()->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(body->Velocity(), engine::Vec3::Zero);
    EXPECT_EQ(body->AngularVelocity(), engine::Vec3::Zero);
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Crystals::PremiumMoney), 4.0f);

    // Without the crystals it only closes the panel.
    SetCrystals(0.0f);
    body->SetPosition({50.0f, 3.0f, 50.0f});
    Recover().Show();
    Recover().Recover();
    EXPECT_EQ(body->Position(), engine::Vector3(50.0f, 3.0f, 50.0f));
    EXPECT_FALSE(Recover().isActive());
}

TEST_F(RecoverTankTest, TheTankGoesBackToTheOlderSaveAndASecondRecoveryToTheSamePlace) {
    Recover();
    // Two saves, each after more than 3 seconds of upright driving: the older one is where the first ended.
    Drive(3.1f, 0.0f);
    const engine::Vector3 older = body->Position();
    Drive(3.1f, 100.0f);
    body->SetPosition({300.0f, 0.0f, 0.0f});
    Recover().Recover();
    EXPECT_EQ(body->Position(), older);
    body->SetPosition({300.0f, 0.0f, 0.0f});
    Recover().Recover();
    EXPECT_EQ(body->Position(), older);
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Crystals::PremiumMoney), 3.0f);

    // Falling or tilted driving saves nothing.
    const engine::Vector3 place = body->Position();
    body->GetNode()->SetEulerAngles({0.0f, 0.0f, 170.0f});
    Drive(7.0f, 500.0f);
    body->GetNode()->SetEulerAngles(engine::Vec3::Zero);
    Recover().Recover();
    EXPECT_EQ(body->Position(), place);
}

TEST_F(RecoverTankTest, ARestartKeepsThePanelsPlaces) {
    TankRecover& recover = Recover();
    const engine::Vector3 hidden = recover.GetNode()->Position();
    recover.Show();
    Rt().RunForReal(1.0f);
    const engine::Vector3 shown = recover.GetNode()->Position();
    EXPECT_LT(hidden.x, shown.x) << "waits to the left";

    // The pause window's restart starts the level, and the watch, again while the panel waits hidden.
    started = false;
    Recover();
    EXPECT_FALSE(recover.GetNode()->ActiveSelf());
    EXPECT_EQ(recover.GetNode()->Position(), hidden);
    recover.Show();
    Rt().RunForReal(1.0f);
    EXPECT_EQ(recover.GetNode()->Position(), shown);
}

}  // namespace
}  // namespace testsupport
