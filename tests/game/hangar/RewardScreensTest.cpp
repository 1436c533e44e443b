// The reward pieces as a person sees them in the hangar's window: the currency of every price in the technology
// shop, the reward window counting a grant into the top bar with flying coins, the league result.
#include "HangarWindowFixture.h"

#include "game/battle/display/HungarUpperIndicator.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/league/LeagueRewardWindow.h"
#include "game/hangar/rewards/MoneyGainWindow.h"
#include "game/hangar/rewards/MoneyIconsList.h"
#include "game/hangar/rewards/MoneyMoveToAnimation.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/technologies/TechnoInfo.h"
#include "game/hangar/technologies/TechnoWindow.h"

namespace hangarwindow {
namespace {

using Param = PlayerInfo::Param;

class RewardScreensTest : public HangarWindowTest {
protected:
    // The player state read as the start-up reads it, so that it takes the currency icons.
    RewardScreensTest() {
        MoneyIconsList::ResetForTests();
        PlayerInfo::Init();
    }
    ~RewardScreensTest() override { MoneyIconsList::ResetForTests(); }

    // A tank whose last technology level costs crystals, with levels up to there installed.
    static void TankWithCrystalPrices() {
        StaticData::PlayerParams.Level = 40;
        // Past the premium tutorial, which would otherwise lock the hangar's buttons at this level.
        Korvalde::SavePrefs::SetInt("PremiumTutorial_complete", 1, false);
        StaticData::PlayerParams.TankID = 3;
        if (!HangarPurchase::Contains(StaticData::BoughtTanks, 3)) StaticData::BoughtTanks.push_back(3);
        std::vector<int32_t>& levels = HangarPurchase::Technologies(3);
        for (size_t i = 0; i < levels.size(); ++i)
            levels[i] = i % 2 == 0 ? 4 : 1;
    }

    static HungarUpperIndicator* TopBarCounter(Param key) {
        auto* top = engine::FindObjectOfType<HungarTopBar>();
        for (auto* counter : engine::FindObjectsOfType<HungarUpperIndicator>())
            if (counter->Key == key && IsUnder(counter->GetNode(), top->GetNode())) return counter;
        return nullptr;
    }

    static int Flying() {
        MoneyMoveToAnimation* overlay = MoneyMoveToAnimation::Instance();
        int n = 0;
        if (overlay)
            for (const auto& image : overlay->Images)
                if (image && image->GetNode()->ActiveSelf()) ++n;
        return n;
    }
};

TEST_F(RewardScreensTest, EveryPriceOfTheTechnologyShopShowsTheIconOfItsCurrency) {
    ASSERT_TRUE(window);
    TankWithCrystalPrices();
    ASSERT_TRUE(EnterHangar());
    ASSERT_TRUE(Click("TechnoButton"));
    Settle();
    // Each card opens on a tap and shows its price; silver and crystal levels alternate on this tank.
    std::map<Param, int> seen;
    const auto& prices = TankParamsList::GetTank(3).UpgradePrices;
    for (TechnoInfo* card : engine::FindObjectsOfType<TechnoInfo>()) {
        card->ExpandClick();
        Settle(0.8f);
        if (!card->buyButton || !card->buyButton->ActiveInHierarchy()) continue;
        ASSERT_LT(static_cast<size_t>(card->Level()), prices.size());
        const Price& price = prices[static_cast<size_t>(card->Level())];
        EXPECT_EQ(card->buyPriceIcon->GetSprite(), PlayerInfo::ParamIcon.at(price.Type));
        if (++seen[price.Type] == 1)
            Snapshot(price.Type == Param::Money ? "technology_price_silver" : "technology_price_crystals");
    }
    EXPECT_GT(seen[Param::Money], 0);
    EXPECT_GT(seen[Param::PremiumMoney], 0);
    EXPECT_NE(PlayerInfo::ParamIcon.at(Param::Money), PlayerInfo::ParamIcon.at(Param::PremiumMoney));
}

TEST_F(RewardScreensTest, AGrantCountsIntoTheTopBarWithFlyingCoins) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(EnterHangar());
    HungarUpperIndicator* counter = TopBarCounter(Param::Money);
    ASSERT_NE(counter, nullptr);
    const float before = PlayerInfo::Get(Param::Money);
    PlayerInfo::Add(Param::Money, 300.0f);
    MoneyGainWindow::ShowStatic(Param::Money, 300, {}, counter, static_cast<int>(before));
    int mostFlying = 0;
    bool shot = false;
    for (float t = 0.0f; t < 5.0f; t += kFrame) {
        WindowFrame();
        mostFlying = std::max(mostFlying, Flying());
        if (!shot && Flying() == 10 && t > 1.6f) {
            Snapshot("reward_window_flying_coins");
            shot = true;
        }
    }
    EXPECT_EQ(mostFlying, 10);
    EXPECT_FLOAT_EQ(counter->CurrentValue(), before + 300.0f);
    EXPECT_EQ(MoneyGainWindow::Instance(), nullptr);
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
}

TEST_F(RewardScreensTest, APromotionIsCountedAndTheCloseButtonBringsTheHangarBack) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(EnterHangar());
    LeagueRewardWindow::ShowStatic(1, 2, 0, true);
    Settle(3.0f);
    Snapshot("league_reward");
    LeagueRewardWindow* result = LeagueRewardWindow::Instance();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->coinText->GetText(), "800");
    ASSERT_TRUE(Click("CloseButton", result->GetNode()));
    Settle();
    EXPECT_FALSE(result->GetNode()->ActiveInHierarchy());
}

}  // namespace
}  // namespace hangarwindow
