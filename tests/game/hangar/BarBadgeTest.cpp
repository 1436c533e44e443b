/*
 * Checks when the hangar's bars show their badges, buttons and sale countdown. A case writes the
 * player's state (technology levels, wealth, level, owned tanks, tutorial step) into the shared
 * static stores, has a bar refresh itself and reads which nodes are active. The constructor first
 * takes away the usual reasons for a badge, so one that appears comes from what the case has set.
 * Because the stores are shared, rows of one table see what earlier rows left unless they set it
 * again.
 */
#include "TankShopFixture.h"
#include "game/content/HangarBarTemplates.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/hangar/bars/HungarBottomBar.h"
#include "game/hangar/bars/HungarLeftBar.h"
#include "game/hangar/bars/HungarRightBar.h"
#include "game/hangar/chat/HungarChat.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/hangar/technologies/TechnoWindow.h"
#include "game/tutorials/HungarTutorial.h"

#include <string>
#include <vector>

namespace {

using shoptest::ShopTest;

// Wealth large enough that price is not what decides a case.
constexpr float kRich = 1e9f;

// The bottom bar of the hangar over the shop fixture, the player on the starter tank with every technology at its
// top level but the armour, which each case places.
class BarBadgeTest : public ShopTest {
protected:
    BarBadgeTest() {
        Korvalde::Content::RegisterHangarBarTemplates(Res());
        HungarTutorial::isActive = false;
        const TankParams& tank = TankParamsList::GetTank(StaticData::PlayerParams.TankID);
        // The number of levels a technology has for the starter tank's class is also its top
        // stored level, so nothing is left to research. The same row is then given to each tank,
        // although it is measured for the starter's class alone.
        std::vector<int32_t> levels;
        for (const Technology& technology : TechnologiesList::Instance().Technologies)
            levels.push_back(static_cast<int32_t>(technology.TankClass[tank.Class].Levels.size()));
        StaticData::Technologies.assign(TankParamsList::Instant().TankParams.size(), levels);
        StaticData::TechnologiesDelivered.clear();
        StaticData::TechnologyDelivery.reset();
        // Owning each tank keeps the tank badge away until a test sells one.
        for (const TankParams& each : TankParamsList::Instant().TankParams)
            StaticData::BoughtTanks.push_back(each.ID);
    }
    ~BarBadgeTest() override { HungarTutorial::isActive = false; }

    // Each call creates a new bar, so a test should keep the pointer it got the first time.
    HungarBottomBar* Bar() {
        engine::Node* node = Res().Instantiate("Screens/HungarBottomBar");
        auto* bar = node->GetComponent<HungarBottomBar>();
        bar->Init();
        return bar;
    }
    static void Armor(int32_t stored) {
        // The tank's ID serves directly as the row index, and column 0 is the armour.
        StaticData::Technologies[static_cast<size_t>(StaticData::PlayerParams.TankID)][0] = stored;
    }
    static int32_t ArmorLevels() {
        const TankParams& tank = TankParamsList::GetTank(StaticData::PlayerParams.TankID);
        return static_cast<int32_t>(TechnologiesList::Instance().Technologies[0].TankClass[tank.Class].Levels.size());
    }
    // Both currencies get the same amount, so a case need not know which of them a price is in.
    static void Wealth(float amount) {
        PlayerInfo::Set(PlayerInfo::Param::Money, amount);
        PlayerInfo::Set(PlayerInfo::Param::PremiumMoney, amount);
    }
    static const TankParams& LastTank() { return TankParamsList::Instant().TankParams.back(); }
    // std::erase removes each copy of the ID, so the tank is really gone even if the list held it
    // twice.
    static void SellLastTank() { std::erase(StaticData::BoughtTanks, LastTank().ID); }
};

TEST_F(BarBadgeTest, TechnologiesCountWhenNewAffordableAndAllowedAtTheirNextLevel) {
    // A stored 2 must still have a level above it. With only two levels the first rows would be at
    // the top and count 0 for the wrong reason.
    ASSERT_GT(ArmorLevels(), 2);
    const struct {
        int32_t stored;
        int32_t shown;
        float wealth;
        int32_t level;
        int32_t expected;
    } cases[] = {
        {2, 2, kRich, 100, 0},               // its level 2 was shown already
        {2, 1, kRich, 100, 1},               // shown only up to 1
        {2, -1, 0.0f, 100, 0},               // cannot pay level 2
        {2, -1, kRich, 0, 0},                // level 2 not yet allowed
        {-3, -1, kRich, 100, 1},             // a negative store reads as level 0
        {ArmorLevels(), -1, kRich, 100, 0},  // at the top already
    };
    // Each row sets all four inputs again, so nothing carries over from the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + " shown " + std::to_string(c.shown));
        Armor(c.stored);
        TechnoWindow::SetShowedTechnology(Technology::Type::Armor, c.shown);
        Wealth(c.wealth);
        StaticData::PlayerParams.Level = c.level;
        EXPECT_EQ(HungarBottomBar::CountAvaibleTechnologies(), c.expected);
    }
}

TEST_F(BarBadgeTest, TechnologyBadgesGiveWayToADeliveredOneAndADelivery) {
    HungarBottomBar* bar = Bar();
    // The armour is the one technology below its top, and with wealth and level out of the way it
    // alone must give the "1" checked below.
    Armor(0);
    TechnoWindow::SetShowedTechnology(Technology::Type::Armor, -1);
    Wealth(kRich);
    StaticData::PlayerParams.Level = 100;
    const struct {
        bool delivered;
        bool delivery;
        bool deliveredBadge;
        bool avaibleBadge;
    } cases[] = {
        {false, false, false, true},
        {true, true, true, false},  // both at once: only the delivered one
        {false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.delivered) + std::to_string(c.delivery));
        StaticData::TechnologiesDelivered.clear();
        // What matters here is that the list is not empty; a delivered technology outranks both
        // the running delivery and the one that could be bought.
        if (c.delivered) StaticData::TechnologiesDelivered.push_back({0, 1});
        StaticData::TechnologyDelivery.reset();
        if (c.delivery) StaticData::TechnologyDelivery.emplace();
        bar->ShowTechWarnings();
        EXPECT_EQ(bar->technoWarningDelivered->ActiveSelf(), c.deliveredBadge);
        EXPECT_EQ(bar->technoWarningAvaible->ActiveSelf(), c.avaibleBadge);
        if (c.avaibleBadge) {
            EXPECT_EQ(bar->technoWarningAvaibleText->GetText(), "1");
        }
    }
}

TEST_F(BarBadgeTest, TanksCountWhenNotOwnedNotYetShownAndAffordable) {
    HungarBottomBar* bar = Bar();
    SellLastTank();
    Wealth(kRich);
    bar->ShowTechWarnings();
    // Without a tank shop every tank counts as seen.
    EXPECT_FALSE(bar->tanksWarningAvaible->ActiveSelf());

    engine::Node* node = Res().Instantiate("Screens/TankShopWindow");
    auto* shop = node->GetComponent<TankShopWindow>();
    // The badge finds out which tanks were seen through this shared instance, so the shop must be
    // registered before the cases run.
    ASSERT_EQ(TankShopWindow::Instance(), shop);
    // Exactly the price is enough and one less is not. The row that shows the tank has to come
    // last, since the shop then remembers it as seen.
    const struct {
        float wealth;
        bool shown;
        bool badge;
        const char* text;
    } cases[] = {
        {LastTank().Price.Value, false, true, "1"},
        {LastTank().Price.Value - 1.0f, false, false, "0"},
        {kRich, true, false, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Wealth(c.wealth);
        if (c.shown) shop->Refresh(LastTank());
        bar->ShowTechWarnings();
        EXPECT_EQ(bar->tanksWarningAvaible->ActiveSelf(), c.badge);
        // The text is brought up to date even while the badge is hidden, hence the "0".
        EXPECT_EQ(bar->tanksWarningAvaibleText->GetText(), c.text);
    }
}

TEST_F(BarBadgeTest, TheTutorialHidesEveryBadge) {
    HungarBottomBar* bar = Bar();
    Armor(0);
    TechnoWindow::SetShowedTechnology(Technology::Type::Armor, -1);
    Wealth(kRich);
    StaticData::PlayerParams.Level = 100;
    // Without the tutorial this would light the delivered badge, so its absence below has to come
    // from the tutorial.
    StaticData::TechnologiesDelivered.push_back({0, 1});
    for (const bool running : {true, false}) {
        HungarTutorial::isActive = running;
        // Two separate reasons to hide: a tutorial running at the late step 20, and the early step
        // 12 with none running.
        SetStep(running ? 20 : 12);
        bar->ShowTechWarnings();
        EXPECT_FALSE(bar->technoWarningDelivered->ActiveSelf());
        EXPECT_FALSE(bar->technoWarningAvaible->ActiveSelf());
        EXPECT_FALSE(bar->tanksWarningAvaible->ActiveSelf());
    }
}

TEST_F(BarBadgeTest, TheChatButtonFollowsTheRightBarsState) {
    using State = HungarRightBar::StateType;
    HungarRightBar* right = Bar()->rightBar.Get();
    engine::Node* chat = right->chatWindow->GetNode();
    // The member pointer puts the bar into its starting state before the button is pressed. A
    // hidden bar stays hidden, a shown one opens the chat, and an open chat goes back to the plain
    // bar, with the chat node still active at the moment of the check.
    const struct {
        void (HungarRightBar::*before)();
        State after;
        bool chatOpen;
    } cases[] = {
        {&HungarRightBar::InstantHide, State::Hide, false},
        {&HungarRightBar::InstantShow, State::Chat, true},
        {&HungarRightBar::ShowChat, State::Show, true},
    };
    for (const auto& c : cases) {
        (right->*c.before)();
        right->ShowHideChat();
        EXPECT_EQ(right->currentState(), c.after);
        EXPECT_EQ(chat->ActiveSelf(), c.chatOpen);
    }
}

TEST_F(BarBadgeTest, TheSideBarsFollowTheBottomBarOnceTheTutorialLetsGo) {
    using State = HungarRightBar::StateType;
    HungarBottomBar* bar = Bar();
    // Step 12 is the last one that holds the side bar back, and 13 the first that lets it follow.
    for (const int32_t step : {12, 13}) {
        SetStep(step);
        bar->InstantHide();
        bar->Show({});
        EXPECT_EQ(bar->rightBar->currentState(), step > 12 ? State::Show : State::Hide);
        bar->Hide(nullptr);
        EXPECT_EQ(bar->rightBar->currentState(), State::Hide);
        // Lit by hand although nothing calls for it: there is no tank shop, so a refresh would
        // count each tank as seen and put it out. Its survival shows that Return does not refresh
        // the badges.
        bar->tanksWarningAvaible->SetActive(true);
        bar->Return();
        EXPECT_EQ(bar->rightBar->currentState(), step > 12 ? State::Show : State::Hide);
        EXPECT_TRUE(bar->tanksWarningAvaible->ActiveSelf()) << "a return leaves the badges as they were";
    }
}

TEST_F(BarBadgeTest, ThePremiumButtonWaitsForThePremiumTutorialAndGoesWithPremium) {
    HungarLeftBar* left = Bar()->leftBar.Get();
    // At step 24 the button is there, at 26 it is held back, and once the premium tutorial is
    // marked complete it returns. Running premium hides it in either case.
    const struct {
        bool premium;
        bool tutorialDone;
        int32_t step;
        bool shown;
    } cases[] = {
        {false, false, 24, true}, {false, false, 26, false}, {false, true, 30, true},
        {true, false, 24, false}, {true, true, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.step));
        // Premium time and the completion mark are stored outside the bar, so both are cleared
        // before each row sets its own.
        StaticData::PremiumLeft = 0.0f;
        if (c.premium) StaticData::SetPremium(3600.0f);
        Korvalde::SavePrefs::DeleteKey("PremiumTutorial_complete", false);
        if (c.tutorialDone) Korvalde::SavePrefs::SetInt("PremiumTutorial_complete", 1, false);
        SetStep(c.step);
        left->Refresh();
        EXPECT_EQ(left->premButton->ActiveSelf(), c.shown);
    }
}

TEST_F(BarBadgeTest, TheOfferCountsDownItsLastDayAndHidesOutsideIt) {
    // The reasons for a locked button are logged at Info, so the level must let those lines
    // through.
    engine::Log::SetLevel(engine::LogLevel::Info);
    HungarBottomBar* bar = Bar();
    bar->InstantShow();
    HungarLeftBar* left = bar->leftBar.Get();
    left->Refresh();
    EXPECT_FALSE(left->saleButton->ActiveSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SaleButton Locked"));

    // 1.5 days is more than the single day in which the button appears, so the offer exists but
    // stays locked.
    left->ShowSale(engine::text::TimeSpan::FromDays(1.5));
    EXPECT_FALSE(left->saleButton->ActiveSelf());
    EXPECT_TRUE(log.ContainsSubstring("SaleButton Locked by time: 1.5"));

    // The countdown reads the offer's end on the game clock after its first pass.
    const auto startOffer = [](double secondsAgo) {
        Korvalde::SavePrefs::Set<int64_t>("SaleOffer1",
                                          engine::text::DateTime::UtcNow().AddSeconds(-secondsAgo).Ticks(), true);
    };
    startOffer(0.0);
    left->ShowSale(engine::text::TimeSpan::FromDays(1.0));
    EXPECT_TRUE(left->saleButton->ActiveSelf());
    // The text keeps its zeros until the countdown has made its first pass.
    EXPECT_EQ(left->saleButtonTimer->GetText(), "00:00:00");
    // 86400 - 1.05 = 86398.95 s are left, and dropping the fraction gives 23:59:58.
    SetClock(1.05);
    RunFor(0.15f);
    EXPECT_EQ(left->saleButtonTimer->GetText(), "23:59:58");

    // An offer that began 86399.75 s ago has 0.25 s of its day left. The clock is then moved on by
    // half a second, past that end.
    startOffer(86400.0 - 0.25);
    left->ShowSale(engine::text::TimeSpan::FromSeconds(0.25));
    SetClock(1.55);
    RunFor(0.15f);
    EXPECT_FALSE(left->saleButton->ActiveSelf());
    // The countdown itself has to stop too, not just the button disappear.
    EXPECT_FALSE(left->CountdownRuns());
}

}  // namespace
