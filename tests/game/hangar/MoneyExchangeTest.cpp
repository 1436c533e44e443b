/*
 * Checks the offer to cover missing silver with crystals: first the price, then what confirming it
 * does. Show() takes the missing amount and two callbacks, one for a completed exchange and one
 * for a player short of crystals. Buy() then spends the crystals and reports success, calls the
 * second callback, or opens the currency shop on its crystals when no such callback was given.
 */
#include "CurrencyShopFixture.h"
#include "game/content/CurrencyShopTemplates.h"
#include "game/hangar/shops/MoneyExchangeWindow.h"

#include <optional>

namespace {

using shoptest::CurrencyShopTest;

TEST_F(CurrencyShopTest, TheExchangeCostsOneCrystalPer500SilverAndAtLeastOne) {
    struct Case {
        float missing;
        int32_t crystals;
    };
    for (const Case& c : {Case{499.0f, 1}, Case{500.0f, 1}, Case{1000.0f, 2}, Case{10000.0f, 20}, Case{0.0f, 1}}) {
        // One crystal covers 500 silver, so 1000 costs 2 and 10000 costs 20. The price never drops
        // below 1, even with nothing missing.
        EXPECT_EQ(MoneyExchangeWindow::CrystalCost({PlayerInfo::Param::Money, c.missing}), c.crystals) << c.missing;
    }
}

TEST_F(CurrencyShopTest, ConfirmingTheExchangeSpendsTheCrystalsOrSendsThePlayerForMore) {
    struct Case {
        const char* name;
        float crystals;
        bool withCallback;
        float crystalsAfter;
        bool bought;
        bool toldShort;
        bool shopOnCrystals;
    };
    const Case cases[] = {
        {"exactly enough", 2.0f, true, 0.0f, true, false, false},
        {"short, the caller takes it", 1.0f, true, 1.0f, false, true, false},
        {"short, no caller", 1.0f, false, 1.0f, false, false, true},
    };
    Catalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh navigation, otherwise the shop opened by one case could still be
        // the current screen in the next.
        Korvalde::UI::ScreenController::ResetForTests();
        AddScreenController();
        Frames(1);
        PlayerInfo::Set(PlayerInfo::Param::PremiumMoney, c.crystals);
        bool bought = false, toldShort = false;
        std::function<void()> onShort;
        // Without a callback onShort stays an empty std::function, and that emptiness is what
        // makes the window open the shop.
        if (c.withCallback) onShort = [&] { toldShort = true; };
        MoneyExchangeWindow::Show(
            {PlayerInfo::Param::Money, 1000.0f}, [&] { bought = true; }, onShort);
        MoneyExchangeWindow* window = MoneyExchangeWindow::Instance();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isActive());
        EXPECT_EQ(Text(window->PriceText), "2");
        EXPECT_EQ(Text(window->HeadText), "You cannot pay this price yet.");
        Rt().RunForReal(0.5f);
        window->Buy();
        EXPECT_FLOAT_EQ(PlayerInfo::Get(PlayerInfo::Param::PremiumMoney), c.crystalsAfter);
        EXPECT_EQ(bought, c.bought);
        EXPECT_EQ(toldShort, c.toldShort);
        Frames(2);
        ShopWindow* shop = ShopWindow::Instance();
        // The shop may not exist in the cases that never open it, so the pointer is tested before
        // its type is read.
        EXPECT_EQ(shop && ShopWindowIsCurrent() && shop->CurrentType() == ShopWindow::ShopType::Gold, c.shopOnCrystals);
        // The window counts as closed within two frames of Buy(), while its node stays active
        // until the fade has run.
        EXPECT_FALSE(window->isActive());
        Rt().RunForReal(0.5f);
        EXPECT_FALSE(window->GetNode()->ActiveSelf()) << "faded out";
    }
}

}  // namespace
