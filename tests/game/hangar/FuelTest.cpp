/*
 * Checks the hangar's fuel: regeneration by the gauge, the refill window with its price and timer,
 * and refills bought with crystals or earned by a video. Two clocks matter. Pass moves the game
 * clock, which decides how many units are due, while RunForReal lets the gauge take its step or
 * the window update. The time of the last counted unit is kept in the store under LastFuelKey, so
 * a test can set it before putting up a gauge. Window tests need StartNavigation first, because
 * the window opens through the screen controller.
 */
#include "ExperienceFixture.h"
#include "engine/core/Find.h"
#include "engine/platform/AdvertisingService.h"
#include "game/core/common/Constants.h"
#include "game/hangar/fuel/FuelController.h"
#include "game/hangar/fuel/FuelInfoWindow.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/interface/AbstractScreen.h"
#include "game/interface/BasePopup.h"
#include "game/interface/TemplateLayout.h"
#include "game/services/KorvaldeLocator.h"
#include "game/services/KorvaldePlugin.h"

#include <cmath>

namespace hangarstatus {

// The screen the fuel window opens over.
class FuelHomeScreen : public Korvalde::UI::AbstractScreen {};

// An advertising layer standing in for the vendor: it holds each video until the test answers it.
class HeldVideoPlugin : public Korvalde::KorvaldePlugin {
public:
    // Reports the video as showing from the request until Answer; the window relies on this to
    // turn down a second tap.
    bool IsRewardedVideoShowing() const override { return held; }
    void ShowRewardedVideoAd(std::function<void()> onWatchCompleted, std::function<void()> onClose) override {
        ++asked;
        held = true;
        completion = std::move(onWatchCompleted);
        closing = std::move(onClose);
    }
    // The video counts as over before the completion runs. The completion is kept afterwards, so a
    // second Answer calls it again, which lets a test check that one video pays once.
    void Answer() {
        held = false;
        if (completion) completion();
    }
    int asked = 0;
    bool held = false;
    std::function<void()> completion;
    std::function<void()> closing;
};

}  // namespace hangarstatus

// The controller's FirstScreen names the home screen by text, as "hangarstatus.FuelHomeScreen", so
// the class is registered under its full name.
ENGINE_REGISTER_COMPONENT(hangarstatus::FuelHomeScreen)
ENGINE_REGISTER_COMPONENT(hangarstatus::HeldVideoPlugin)

namespace hangarstatus {
namespace {

using engine::text::DateTime;
using Param = PlayerInfo::Param;

class FuelTest : public StatusTest {
protected:
    static float Fuel() { return PlayerInfo::Get(Param::Fuel); }
    // Gives 0 when the store has no entry yet.
    static int64_t StoredLastFuel() { return Korvalde::SavePrefs::Get<int64_t>(FuelController::LastFuelKey, 0, true); }

    // A gauge put up in the hangar, and its first regeneration step (within a second of real time).
    FuelController* PutUpGauge() {
        FuelController* gauge = Korvalde::Content::BuildFuelGauge(canvas(), {0.0f, 0.0f});
        Rt().RunForReal(1.05f);
        return gauge;
    }
    // Creates the canvas at first use and keeps it for the whole test, so gauges put up one after
    // another share a root. The pointer belongs to the running process and must not be used after
    // StartProcess.
    engine::Node* canvas() {
        if (!canvas_) {
            canvas_ = engine::Node::Create("Hangar");
            Korvalde::UI::Layout::ScreenRoot(*canvas_, 0);
        }
        return canvas_;
    }

    // A screen controller over a home screen and a stand-in currency shop, as the hangar has them.
    void StartNavigation() {
        engine::Node::Create("Home")->AddComponent<FuelHomeScreen>();
        shop = engine::Node::Create("Shop")->AddComponent<ShopWindow>();
        engine::Node* node = engine::Node::Create("ScreenController");
        // The node is inactive while the component is added, so FirstScreen is set before the
        // controller comes to life.
        node->SetActive(false);
        node->AddComponent<Korvalde::UI::ScreenController>()->FirstScreen = "hangarstatus.FuelHomeScreen";
        node->SetActive(true);
        Frames(1);
    }
    FuelInfoWindow* OpenWindow() {
        Korvalde::UI::ScreenController::Show<FuelInfoWindow>();
        Frames(1);
        return engine::FindObjectOfType<FuelInfoWindow>();
    }

    ShopWindow* shop = nullptr;

private:
    engine::Node* canvas_ = nullptr;
};

// A unit takes 600 seconds. Whole units are paid, and _lastFuel moves on by those units and not to
// the present, so the rest is not lost: 1500 seconds give 2 units, move it by 1200 and leave 300
// towards the next. It moves on by the due units even where the ceiling of 12 cuts them, as with
// 11.5 + 2.
TEST_F(FuelTest, RegenerationAtHangarEntryCountsWholeUnitsOfTheGameClock) {
    struct Case {
        const char* what;
        double elapsed;
        float fuel;
        float expectedFuel;
        double expectedShift;  // seconds _lastFuel moves on
    };
    const std::vector<Case> cases{
        {"one unit short of a full tank, two units of time: cut at 12", 1200, 11.5f, 12.0f, 1200},
        {"a second short of a unit", 599, 3.0f, 3.0f, 0},
        {"exactly one unit", 600, 3.0f, 4.0f, 600},
        {"the remainder keeps counting", 1500, 3.0f, 5.0f, 1200},
        {"fuel above the ceiling from a pick-up stays", 1200, 15.0f, 15.0f, 1200},
        {"a clock set back gives nothing", -300, 5.0f, 5.0f, 0},
        {"a year away fills the tank", 365.0 * 86400, 0.0f, 12.0f, 365.0 * 86400},
    };
    for (const Case& c : cases) {
        // The clock is not set back between cases, so each case measures from its own start.
        const DateTime start = now;
        Korvalde::SavePrefs::Set<int64_t>(FuelController::LastFuelKey, start.Ticks(), true);
        PlayerInfo::Set(Param::Fuel, c.fuel);
        Pass(c.elapsed);
        FuelController* gauge = PutUpGauge();
        EXPECT_FLOAT_EQ(Fuel(), c.expectedFuel) << c.what;
        EXPECT_EQ(gauge->LastFuel(), start.AddSeconds(c.expectedShift)) << c.what;
        // The store must follow the gauge's own value, or a restart would pay the same units
        // again.
        EXPECT_EQ(StoredLastFuel(), start.AddSeconds(c.expectedShift).Ticks()) << c.what;
        // Removes the gauge so that it takes no more steps during the next case.
        engine::DestroyImmediate(gauge->GetNode());
    }
}

TEST_F(FuelTest, TheGaugeCountsOnEverySecondOfRealTimeAndFillsWithTheFuel) {
    PlayerInfo::Set(Param::Fuel, 3.0f);
    FuelController* gauge = PutUpGauge();
    // A first start without the entry counts from now and adds nothing.
    EXPECT_EQ(StoredLastFuel(), now.Ticks());
    EXPECT_FLOAT_EQ(Fuel(), 3.0f);
    EXPECT_FLOAT_EQ(gauge->fuelFill->FillAmount(), 3.0f / 12.0f);
    EXPECT_EQ(FuelController::SecondsToNextFuel(), 600);

    Pass(599);
    // Passing game time alone adds nothing; the gauge needs its next step, which comes within a
    // second of running.
    Rt().RunForReal(1.1f);
    EXPECT_FLOAT_EQ(Fuel(), 3.0f);
    EXPECT_EQ(FuelController::SecondsToNextFuel(), 1);
    // The 599 seconds before were not used up, so one more second completes the unit.
    Pass(1);
    Rt().RunForReal(1.1f);
    EXPECT_FLOAT_EQ(Fuel(), 4.0f);
    EXPECT_FLOAT_EQ(gauge->fuelFill->FillAmount(), 4.0f / 12.0f);
    EXPECT_EQ(FuelController::SecondsToNextFuel(), 600);

    // Without a gauge the window still has a time to show.
    engine::DestroyImmediate(gauge->GetNode());
    EXPECT_EQ(FuelController::SecondsToNextFuel(), 600);
    EXPECT_EQ(FuelInfoWindow::TimerTextOf(FuelController::SecondsToNextFuel()), "10:00");
}

TEST_F(FuelTest, PremiumStopsTheClockAndItsUnitsArriveWhenItEnds) {
    PlayerInfo::Set(Param::Fuel, 2.0f);
    Korvalde::SavePrefs::Set<int64_t>(FuelController::LastFuelKey, now.Ticks(), true);
    const DateTime start = now;
    StaticData::SetPremium(7200.0f);
    FuelController* gauge = PutUpGauge();
    Pass(3600);
    // Called directly, so the step happens now without running any frames.
    gauge->RegenerationStep();
    EXPECT_TRUE(gauge->PremiumOn());
    EXPECT_FALSE(gauge->fuelFill->GetNode()->ActiveSelf());
    EXPECT_TRUE(gauge->premFill->GetNode()->ActiveSelf());
    EXPECT_EQ(gauge->FuelCenter->GetColor(), gauge->premFill->GetColor());
    EXPECT_FLOAT_EQ(Fuel(), 2.0f);
    // The time must stay at the start during premium, as the units for the period are worked out
    // from it later.
    EXPECT_EQ(gauge->LastFuel(), start);

    // Premium over: the two hours it ran pay at once, cut at the ceiling.
    Pass(3601);
    StaticData::PremiumLeft = 0.0f;
    // At this point 7201 seconds have passed, so one second ago is the moment the 7200 seconds of
    // premium ended.
    StaticData::PremiumExpires = now.AddSeconds(-1);
    gauge->RegenerationStep();
    EXPECT_FALSE(gauge->PremiumOn());
    EXPECT_TRUE(gauge->fuelFill->GetNode()->ActiveSelf());
    EXPECT_EQ(gauge->FuelCenter->GetColor(), gauge->fuelFill->GetColor());
    // 7200 seconds are 12 units; with the 2 in the tank that makes 14, cut to 12. The last second
    // stays uncounted.
    EXPECT_FLOAT_EQ(Fuel(), 12.0f);
    EXPECT_EQ(gauge->LastFuel(), start.AddSeconds(7200));
}

TEST_F(FuelTest, AddingFuelFillsToTheCeilingAndNeverLowersIt) {
    struct Case {
        float fuel;
        int count;
        float expected;
    };
    // The sum is cut at 12, but a tank already above that is left alone: 10 + 4 gives 12, while 15
    // + 4 stays 15.
    for (const Case& c : std::vector<Case>{
             {10, 4, 12}, {7, 4, 11}, {0, 12, 12}, {11.5f, 12, 12}, {15, 4, 15}, {12, 12, 12}, {20, 12, 20}}) {
        PlayerInfo::Set(Param::Fuel, c.fuel);
        FuelController::AddFuel(c.count);
        EXPECT_FLOAT_EQ(Fuel(), c.expected) << c.fuel << " + " << c.count;
    }
}

TEST_F(FuelTest, ARefillCostsOneCrystalPerMissingWholeUnit) {
    struct Case {
        float fuel;
        int price;
    };
    // The price is 12 less the fuel rounded down, so a part of a unit counts as missing: 5.7
    // counts as 5 and costs 7.
    for (const Case& c : std::vector<Case>{{0, 12}, {5.7f, 7}, {11.5f, 1}, {12, 0}})
        EXPECT_EQ(FuelInfoWindow::RefillPrice(c.fuel), c.price) << c.fuel;
    EXPECT_EQ(FuelInfoWindow::TimerTextOf(61), "01:01");
    EXPECT_EQ(FuelInfoWindow::TimerTextOf(900), "15:00");
}

TEST_F(FuelTest, TheWindowShowsTheGaugeThePriceAndTheTime) {
    StartNavigation();
    PlayerInfo::Set(Param::Fuel, 5.7f);
    FuelInfoWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Korvalde::UI::ScreenController::GetCurrentScreen(), window);
    // The gauge shows whole units: 5.7 fills 5 of 12, and the second fill marks the unit being
    // gained, 6 of 12.
    EXPECT_FLOAT_EQ(window->CurrentFill->FillAmount(), 5.0f / 12.0f);
    EXPECT_FLOAT_EQ(window->NextFill->FillAmount(), 6.0f / 12.0f);
    EXPECT_EQ(window->FullTankPrice->GetText(), "7");
    EXPECT_EQ(window->FreeFuelCount->GetText(), "+4");
    EXPECT_EQ(window->NextIn->GetText(), "Next unit in");
    EXPECT_TRUE(window->CrystalButton->interactable());
    EXPECT_TRUE(window->Window->GetNode()->ActiveSelf());
    EXPECT_FALSE(window->FullWindow->GetNode()->ActiveSelf());
    // The timer text is checked after a short run, as the window's timer writes it while time
    // passes.
    Rt().RunForReal(0.2f);
    EXPECT_EQ(window->TimerText->GetText(), "10:00");

    // A change of fuel while it shows refreshes it; a full tank cannot be bought.
    PlayerInfo::Set(Param::Fuel, 12.0f);
    // No frame runs after the change, so the window must refresh within PlayerInfo::Set itself.
    EXPECT_FALSE(window->CrystalButton->interactable());
    EXPECT_FALSE(window->NextFill->GetNode()->ActiveSelf());
    EXPECT_FALSE(window->NextInField->ActiveSelf());
    EXPECT_EQ(window->FullTankPrice->GetText(), "0");
}

TEST_F(FuelTest, AFullTankOrPremiumShowsTheFullBodyAndClosingStopsTheTimer) {
    StartNavigation();
    struct Case {
        float fuel;
        bool premium;
        bool full;
    };
    // The premium case stands last because the loop does not take premium away again, and it would
    // turn a later case into a full one.
    for (const Case& c : std::vector<Case>{{11.5f, false, false}, {12.0f, false, true}, {3.0f, true, true}}) {
        PlayerInfo::Set(Param::Fuel, c.fuel);
        if (c.premium) StaticData::SetPremium(3600.0f);
        FuelInfoWindow* window = OpenWindow();
        EXPECT_EQ(window->FullWindow->GetNode()->ActiveSelf(), c.full) << c.fuel;
        EXPECT_EQ(window->Window->GetNode()->ActiveSelf(), !c.full) << c.fuel;
        // The opening animation must belong to the body that is shown, or the visible one would
        // not animate.
        EXPECT_EQ(window->GetNode()->GetComponent<BasePopup>()->MainShowAnimator.Get(),
                  c.full ? window->FullWindow.Get() : window->Window.Get())
            << c.fuel;
        window->Close();
        // Leaves time for the closing animation before the node is expected to be inactive.
        Rt().RunForReal(1.0f);
        EXPECT_FALSE(window->GetNode()->ActiveSelf()) << c.fuel;
        // Closed, it no longer follows the fuel.
        PlayerInfo::Set(Param::Fuel, 1.0f);
        // The price stays as it was for the fuel at opening: 1 for 11.5, 0 for 12 and 9 for 3. A
        // window still following the fuel would show 11.
        EXPECT_EQ(window->FullTankPrice->GetText(), engine::text::FormatNumber(12.0f - std::floor(c.fuel), "F0"));
    }
}

TEST_F(FuelTest, BuyingAFullTankTakesTheCrystalsOrOpensTheCrystalShop) {
    StartNavigation();
    PlayerInfo::Set(Param::PremiumMoney, 10.0f);
    PlayerInfo::Set(Param::Fuel, 5.7f);
    FuelInfoWindow* window = OpenWindow();
    // The price for 5.7 is 7, so 3 of the 10 crystals are left and the window gives way to another
    // screen.
    window->BuyFuel();
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::PremiumMoney), 3.0f);
    EXPECT_FLOAT_EQ(Fuel(), 12.0f);
    EXPECT_NE(Korvalde::UI::ScreenController::GetCurrentScreen(), window);

    PlayerInfo::Set(Param::Fuel, 0.0f);
    window = OpenWindow();
    // An empty tank costs 12 and 3 crystals are left, so nothing is taken and the shop opens
    // instead.
    window->BuyFuel();
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::PremiumMoney), 3.0f);
    EXPECT_FLOAT_EQ(Fuel(), 0.0f);
    EXPECT_EQ(Korvalde::UI::ScreenController::GetCurrentScreen(), shop);
}

TEST_F(FuelTest, AWatchedVideoAddsFourUnitsOnceBackInTheForeground) {
    StartNavigation();
    PlayerInfo::Set(Param::Fuel, 3.0f);
    auto& ads = engine::AdvertisingService::Get();
    // A skipped video pays nothing and leaves the window open for another try.
    ads.ScriptNext({engine::AdOutcome::Skipped, 2.0f});
    FuelInfoWindow* window = OpenWindow();
    window->ShowAd();
    Rt().RunForReal(3.0f);
    EXPECT_FLOAT_EQ(Fuel(), 3.0f);
    EXPECT_EQ(Korvalde::UI::ScreenController::GetCurrentScreen(), window);

    ads.ScriptNext({engine::AdOutcome::Completed, 2.0f});
    window->ShowAd();
    // A second tap while the video shows asks for nothing.
    window->ShowAd();
    Rt().RunForReal(3.0f);
    EXPECT_FLOAT_EQ(Fuel(), 7.0f);
    // One entry is the skipped video and one the completed; the second tap added none.
    EXPECT_EQ(ads.History().size(), 2u);
    EXPECT_NE(Korvalde::UI::ScreenController::GetCurrentScreen(), window);
}

TEST_F(FuelTest, TheVideoRefillGoesThroughTheAdvertisingLayerAndPaysOnceInTheForeground) {
    StartNavigation();
    PlayerInfo::Set(Param::Fuel, 3.0f);
    auto* plugin = engine::Node::Create("Ads")->AddComponent<HeldVideoPlugin>();
    ASSERT_EQ(Korvalde::KorvaldeLocator::getPlugin(), plugin);
    FuelInfoWindow* window = OpenWindow();
    window->ShowAd();
    window->ShowAd();
    EXPECT_EQ(plugin->asked, 1) << "nothing more is asked while the layer's video shows";
    EXPECT_FALSE(plugin->closing) << "the fuel video passes no close action";
    EXPECT_TRUE(engine::AdvertisingService::Get().History().empty()) << "nothing goes round the layer";

    // Granted while the game is in the background: the fuel comes when the game does.
    Rt().SetFocused(false);
    // The completion runs here, but the payment waits: the fuel is still 3 after a frame in the
    // background and becomes 7 once the focus is back.
    plugin->Answer();
    Rt().RunFrames(1);
    EXPECT_FLOAT_EQ(Fuel(), 3.0f);
    Rt().SetFocused(true);
    Rt().RunFrames(1);
    EXPECT_FLOAT_EQ(Fuel(), 7.0f);
    // Calls the stored completion a second time and goes through another change of focus, the two
    // events that led to the payment before.
    plugin->Answer();
    Rt().SetFocused(false);
    Rt().SetFocused(true);
    Rt().RunFrames(2);
    EXPECT_FLOAT_EQ(Fuel(), 7.0f) << "one video pays once";
}

}  // namespace
}  // namespace hangarstatus
