/*
 * Follows a technology level from purchase to installation on the technology screen. Buy pays and
 * puts the one running delivery into StaticData; CheckDelivery moves it to the delivered list once
 * its time is up; Equip takes it from the list and raises the installed level of that tank.
 * ArriveNow pays crystals and goes straight to the installed level. Tests move the game clock by
 * hand and use Restart() to prove that each stage was saved.
 */
#include "TankShopFixture.h"
#include "engine/text/NumberFormat.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/technologies/TechnoEquipedPopup.h"
#include "game/hangar/technologies/TechnoInfo.h"
#include "game/hangar/technologies/TechnoInfoStars.h"
#include "game/hangar/technologies/TechnoWindow.h"

#include <vector>

namespace {

using shoptest::ShopTest;
using State = TechnoInfo::CardState;

// The numbers serve both as index of a card on the screen and as index into a tank's installed
// levels, so the two orders must agree.
constexpr int32_t kArmor = 0;
constexpr int32_t kGun = 1;
constexpr int32_t kStarter = StaticData::StarterTankID;

class TechnoTest : public ShopTest {
protected:
    TechnoWindow* OpenScreen() {
        engine::Node* node = Res().Instantiate("Screens/TechnoWindow");
        auto* screen = node->GetComponent<TechnoWindow>();
        screen->Init();
        screen->Show({});
        return screen;
    }
    // Returns a copy of the installed level. Tests that need another level write through
    // HangarPurchase::Technologies instead.
    static int32_t Installed(int32_t tank, int32_t technology) {
        return HangarPurchase::Technologies(tank)[technology];
    }
    static TechnoInfo& Card(TechnoWindow* screen, int32_t technology) { return *screen->Cards()[technology]; }
};

// One delivery is followed through three restarts: while it runs, after it has arrived and after
// it is installed. A stage that forgot to save would lose its result at the next restart.
TEST_F(TechnoTest, ADeliveryRunsOnTheGameClockUntilItIsInstalled) {
    TechnoWindow* screen = OpenScreen();
    TechnoInfo& forSale = Card(screen, kArmor);
    ASSERT_EQ(forSale.State(), State::ForSale);
    forSale.Buy();
    // The player starts with 1000, and 1000 - 400 = 600.
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 600.0f) << "the first level of the starter tank costs 400";
    ASSERT_TRUE(StaticData::TechnologyDelivery);
    // A delivery records the technology, the start time in ticks and the tank, not the time of
    // arrival. The arrival is worked out from the upgrade time at each check.
    EXPECT_EQ(*StaticData::TechnologyDelivery, StaticData::Delivery(kArmor, shoptest::kStart.Ticks(), kStarter));
    EXPECT_EQ(forSale.State(), State::InDelivery);
    EXPECT_EQ(forSale.deliveryTimer->GetText(), "00:01:00");
    EXPECT_EQ(Sounds().back(), "UpgradeBuy");

    Restart();
    ASSERT_TRUE(StaticData::TechnologyDelivery) << "the running delivery was saved";
    EXPECT_EQ(*StaticData::TechnologyDelivery, StaticData::Delivery(kArmor, shoptest::kStart.Ticks(), kStarter));
    screen = OpenScreen();
    // The earlier card belonged to the screen from before the restart, so it has to be fetched
    // again from the new one.
    TechnoInfo& armor = Card(screen, kArmor);
    struct Step {
        double seconds;
        State state;
        size_t delivered;
    };
    // The delivery takes 60 seconds: at 59.9 it is still running, at exactly 60.0 it has arrived.
    const Step steps[] = {{30.0, State::InDelivery, 0}, {59.9, State::InDelivery, 0}, {60.0, State::Delivered, 1}};
    for (const Step& step : steps) {
        // The clock is set in seconds since the start of the test and does not add up from step to
        // step.
        SetClock(step.seconds);
        // The check changes the data and the refresh then brings the card in line with it, so
        // their order matters.
        TechnoWindow::CheckDelivery();
        screen->RefreshListElements();
        EXPECT_EQ(armor.State(), step.state) << step.seconds;
        EXPECT_EQ(StaticData::TechnologiesDelivered.size(), step.delivered) << step.seconds;
    }
    EXPECT_FALSE(StaticData::TechnologyDelivery);
    EXPECT_EQ(Installed(kStarter, kArmor), 0) << "delivered, not yet installed";

    Restart();
    ASSERT_EQ(StaticData::TechnologiesDelivered.size(), 1u) << "the arrival was saved";
    screen = OpenScreen();
    TechnoInfo& again = Card(screen, kArmor);
    EXPECT_EQ(again.State(), State::Delivered);
    // Installing removes the entry from the delivered list, so the same level cannot be installed
    // twice. The card then offers the next level at once.
    again.Equip();
    EXPECT_EQ(Installed(kStarter, kArmor), 1);
    EXPECT_TRUE(StaticData::TechnologiesDelivered.empty());
    EXPECT_EQ(again.State(), State::ForSale) << "the next level is for sale";
    EXPECT_EQ(again.Level(), 1);
    EXPECT_EQ(Sounds().back(), "UpgradeDelivered");
    EXPECT_TRUE(screen->EquipedPopup->GetNode()->ActiveSelf());

    Restart();
    EXPECT_EQ(Installed(kStarter, kArmor), 1) << "the installation was saved";
}

TEST_F(TechnoTest, TheOpenScreenSeesTheArrivalByItself) {
    TechnoWindow* screen = OpenScreen();
    Card(screen, kArmor).Buy();
    SetClock(61.0);
    // Neither CheckDelivery nor a refresh is called here; running the open screen for 0.6 seconds
    // has to be enough for it to notice the arrival.
    RunFor(0.6f);
    EXPECT_EQ(Card(screen, kArmor).State(), State::Delivered);
}

TEST_F(TechnoTest, ALevelWithoutDeliveryTimeArrivesAtTheNextCheck) {
    // The upgrade times are indexed by the level already installed, so entry 0 belongs to the
    // first purchase.
    TankParamsList::Instant().TankParams[kStarter].UpgradeTimes[0] = 0.0f;
    TechnoWindow* screen = OpenScreen();
    Card(screen, kArmor).Buy();
    // The clock has not moved since the purchase. Even with no time to wait the level goes through
    // the delivered list and is not installed directly.
    TechnoWindow::CheckDelivery();
    EXPECT_EQ(StaticData::TechnologiesDelivered.size(), 1u);
}

// The slot for a running delivery is shared by all tanks. A second purchase must leave the money
// and the running delivery as they are and explain itself with a popup.
TEST_F(TechnoTest, OneDeliveryAtATimeForAllTanks) {
    struct Case {
        const char* name;
        StaticData::Delivery running;
    };
    const Case cases[] = {
        {"another technology of this tank", StaticData::Delivery(kArmor, shoptest::kStart.Ticks(), kStarter)},
        {"another tank", StaticData::Delivery(kGun, shoptest::kStart.Ticks(), 0)},
    };
    for (const Case& c : cases) {
        // Set directly instead of bought, so the full 1000 is still there to compare with.
        StaticData::TechnologyDelivery = c.running;
        TechnoWindow* screen = OpenScreen();
        Card(screen, kGun).Buy();
        EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 1000.0f) << c.name;
        EXPECT_EQ(*StaticData::TechnologyDelivery, c.running) << c.name;
        EXPECT_EQ(PopupTitle(), "Delivery under way") << c.name;
        // The popup is closed and given frames to go away, so the title read in the next case is
        // from its own attempt.
        PopupWindow::HideStatic();
        engine::Destroy(screen->GetNode());
        Frames(30);
    }
}

// A delivered entry names the technology and the tank. The armour for tank 0 stays off the
// starter's card and appears as soon as tank 0 is current and the list is refreshed.
TEST_F(TechnoTest, ADeliveryOfAnotherTankStaysOffThisTanksCards) {
    StaticData::TechnologiesDelivered = {{kArmor, 0}};
    TechnoWindow* screen = OpenScreen();
    EXPECT_EQ(Card(screen, kArmor).State(), State::ForSale);
    StaticData::PlayerParams.TankID = 0;
    screen->RefreshListElements();
    EXPECT_EQ(Card(screen, kArmor).State(), State::Delivered);
}

TEST_F(TechnoTest, RemainingTimeAndRushPrice) {
    struct Time {
        float time;
        double elapsed;
        const char* text;
    };
    // Hours do not turn into days, so 360000 seconds read 100:00:00. Fractions are cut: 60 - 0.5
    // leaves 59.5 and shows 59.
    const Time times[] = {{3600.0f, 0.0, "01:00:00"},
                          {360000.0f, 0.0, "100:00:00"},
                          {60.0f, 0.5, "00:00:59"},
                          {3725.0f, 0.0, "01:02:05"}};
    for (const Time& t : times)
        EXPECT_EQ(TechnoInfo::RemainingTimeText(t.time, t.elapsed), t.text) << t.time;

    struct Rush {
        float time;
        double elapsed;
        float multiplier;
        int32_t cost;
    };
    // The prices fit one crystal plus one for each full 864 seconds: 864 gives 2, 863 gives 1.
    // With multiplier 1.5, 3600 seconds count as 5400, which is 6.25 times 864, so 7. In the
    // fourth row 900 - 36 = 864 gives 2, while subtracting 36.9 would give 1.
    const Rush rushes[] = {
        {864.0f, 0.0, 1.0f, 2},  {863.0f, 0.0, 1.0f, 1},
        {1.0f, 0.0, 1.0f, 1},    {900.0f, 36.9, 1.0f, 2},  // the elapsed time is cut to whole seconds first
        {3600.0f, 0.0, 1.5f, 7},
    };
    for (const Rush& r : rushes)
        EXPECT_EQ(TechnoInfo::ArriveNowPrice(r.time, r.elapsed, r.multiplier), r.cost) << r.time << " " << r.elapsed;
}

TEST_F(TechnoTest, RushingInstallsAtOnceForCrystals) {
    AddScreenController();
    engine::Node::Create("ShopWindow")->AddComponent<ShopWindow>();
    Frames();
    TechnoWindow* screen = OpenScreen();
    TechnoInfo& armor = Card(screen, kArmor);
    armor.Buy();
    // With an empty purse the rush must change nothing and lead to the currency shop, while the
    // delivery goes on.
    PlayerInfo::Set(PlayerInfo::Param::PremiumMoney, 0.0f);
    armor.ArriveNow();
    EXPECT_TRUE(StaticData::TechnologyDelivery) << "no crystals, no rush";
    EXPECT_TRUE(ShopWindowIsCurrent());

    PlayerInfo::Set(PlayerInfo::Param::PremiumMoney, 5.0f);
    // Of the 60 seconds 50 are left, which is under 864, so the rush costs the least possible: 5 -
    // 1 = 4.
    SetClock(10.0);
    armor.ArriveNow();
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::PremiumMoney), 4.0f);
    EXPECT_FALSE(StaticData::TechnologyDelivery);
    EXPECT_TRUE(StaticData::TechnologiesDelivered.empty()) << "installed without passing through the list";
    EXPECT_EQ(Installed(kStarter, kArmor), 1);
    EXPECT_TRUE(screen->EquipedPopup->GetNode()->ActiveSelf());
    Restart();
    EXPECT_EQ(Installed(kStarter, kArmor), 1);
    EXPECT_FALSE(StaticData::TechnologyDelivery);
}

TEST_F(TechnoTest, TheCheckDropsADeliveryAboveTheTopAndFoldsDuplicates) {
    // Level 5 is the top, so the running delivery has no level left to raise.
    HangarPurchase::Technologies(kStarter)[kArmor] = 5;
    StaticData::TechnologyDelivery = StaticData::Delivery(kArmor, shoptest::kStart.Ticks(), kStarter);
    // Two entries are the same only if technology and tank both match: the gun for tank 0 and the
    // gun for tank 3 are different deliveries.
    StaticData::TechnologiesDelivered = {{kGun, 0}, {kArmor, 3}, {kGun, 0}, {kGun, 3}, {kArmor, 3}};
    SetClock(100000.0);
    TechnoWindow::CheckDelivery();
    EXPECT_FALSE(StaticData::TechnologyDelivery);
    EXPECT_EQ(StaticData::TechnologiesDelivered.size(), 5u) << "a dropped delivery ends the check";
    // Only this second check, with no delivery left to drop, gets as far as the duplicates. It
    // keeps the first of each and their order.
    TechnoWindow::CheckDelivery();
    EXPECT_EQ(StaticData::TechnologiesDelivered,
              (std::vector<StaticData::Delivered>{{kGun, 0}, {kArmor, 3}, {kGun, 3}}));
}

TEST_F(TechnoTest, CardStates) {
    struct Case {
        const char* name;
        int32_t installed;
        int32_t playerLevel;
        State state;
        bool buy, lock, equip, delivery;
    };
    // At level 5 a card with three levels installed is locked, since the next one needs level 6.
    // An installed level of 9 is above the top and must be treated like 5.
    const Case cases[] = {
        {"for sale", 0, 5, State::ForSale, true, false, false, false},
        {"locked by level", 3, 5, State::Locked, false, true, false, false},
        {"top level", 5, 5, State::TopLevel, false, true, false, false},
        {"saved above the top", 9, 5, State::TopLevel, false, true, false, false},
    };
    for (const Case& c : cases) {
        HangarPurchase::Technologies(kStarter)[kArmor] = c.installed;
        StaticData::PlayerParams.Level = c.playerLevel;
        TechnoWindow* screen = OpenScreen();
        TechnoInfo& card = Card(screen, kArmor);
        EXPECT_EQ(card.State(), c.state) << c.name;
        EXPECT_EQ(card.buyButton->ActiveSelf(), c.buy) << c.name;
        // The lock button serves two states, a level not yet reached and the top level; only its
        // text tells them apart.
        EXPECT_EQ(card.lockButton->ActiveSelf(), c.lock) << c.name;
        EXPECT_EQ(card.equipButton->ActiveSelf(), c.equip) << c.name;
        EXPECT_EQ(card.deliveryButton->ActiveSelf(), c.delivery) << c.name;
        // Holds the card's level within its range even when the saved number is larger.
        EXPECT_LE(card.Level(), card.MaxLevel()) << c.name;
        if (c.state == State::TopLevel) {
            EXPECT_EQ(card.lockText->GetText(), "MAX LEVEL") << c.name;
        }
        if (c.state == State::Locked) {
            EXPECT_EQ(card.lockText->GetText(), "6 level") << c.name;
        }
        engine::Destroy(screen->GetNode());
        Frames();
    }
}

TEST_F(TechnoTest, TheNewMarkShowsOnceAVisitAndNotWhileALevelWaits) {
    TechnoWindow* screen = OpenScreen();
    TechnoInfo& armor = Card(screen, kArmor);
    EXPECT_TRUE(armor.notification->ActiveSelf());
    // Opening the card is what marks its technology as seen. The armour then counts as shown at
    // level 0, the level it stands at.
    armor.ExpandClick();
    EXPECT_TRUE(armor.Expanded());
    EXPECT_EQ(TechnoWindow::GetShowedTechnology(Technology::Type::Armor), 0);
    screen->RefreshEmpty();
    screen->RefreshListElements();
    EXPECT_FALSE(armor.notification->ActiveSelf()) << "seen in this visit";
    // Seen marks are kept by technology, so looking at the armour leaves the mark on the gun.
    EXPECT_TRUE(Card(screen, kGun).notification->ActiveSelf());

    // The waiting level is one of armour, yet the mark on the gun goes as well: any level ready to
    // install on this tank silences the marks.
    StaticData::TechnologiesDelivered = {{kArmor, kStarter}};
    screen->RefreshListElements();
    EXPECT_FALSE(Card(screen, kGun).notification->ActiveSelf()) << "a level waits to be installed";

    // Cleared first, otherwise the waiting level would still hide the mark on the new screen.
    StaticData::TechnologiesDelivered.clear();
    engine::Destroy(screen->GetNode());
    Frames();
    screen = OpenScreen();
    EXPECT_TRUE(Card(screen, kArmor).notification->ActiveSelf()) << "a new hangar visit shows it again";
}

TEST_F(TechnoTest, InstallingCountsTheValueUp) {
    StaticData::TechnologiesDelivered = {{kArmor, kStarter}};
    TechnoWindow* screen = OpenScreen();
    TechnoInfo& armor = Card(screen, kArmor);
    // Taken before installing, when the card still shows what the next level would bring;
    // afterwards this must have become the current value.
    const std::string bonus = armor.paramValue->GetText();
    armor.Equip();
    EXPECT_EQ(armor.paramValue->GetText(), bonus) << "the value rises to the former bonus";
    TechnoEquipedPopup& popup = *screen->EquipedPopup;
    EXPECT_GT(popup.NewValue(), popup.OldValue());
    EXPECT_EQ(popup.StatName->GetText(), "Armour");
    // The popup opens on the old value and counts up from there. Values are shown in thousandths
    // without decimals.
    EXPECT_EQ(popup.StatValue->GetText(), engine::text::FormatNumber(popup.OldValue() * 1000.0f, "F0"));
    EXPECT_EQ(popup.Stars->AdditionStar(), 0);
    // Long enough for the counting to finish, so the text must be exactly the new value and not
    // one on the way.
    RunFor(2.1f);
    EXPECT_EQ(popup.StatValue->GetText(), engine::text::FormatNumber(popup.NewValue() * 1000.0f, "F0"));
}

}  // namespace
