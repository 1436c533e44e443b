/*
 * Tests the shops that sell or give away currency, fuel and premium time, from the JSON catalogue
 * to the granted amount. Catalogue() loads the packs into a static list, the shop draws the packs
 * of one page, and a finished video or store purchase ends in the same grant routine, which
 * changes PlayerInfo or StaticData and saves. Videos and purchases are answered by a scripted
 * vendor on real time, so a test scripts the outcome first, then taps, then lets more time run
 * than the answer takes. Catalogue() must come before OpenShop() or any grant by name.
 */
#include "CurrencyShopFixture.h"
#include "FakeGameServer.h"
#include "engine/core/Find.h"
#include "engine/platform/AdvertisingService.h"
#include "engine/ui/Image.h"
#include "game/battle/display/HungarUpperIndicator.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/GameCenterManager.h"
#include "game/hangar/rewards/MoneyGainWindow.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/shops/ShopWindowController.h"
#include "game/interface/AnimatedButton.h"
#include "game/services/KorvaldeLocator.h"
#include "game/services/KorvaldePlugin.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

using engine::AdOutcome;
using shoptest::CurrencyShopTest;
using Type = ShopWindowPurchases::PurchaseType;

// Two silver video packs: one video, and three.
const char* kTwoSilverPacks = R"({"purchases": [
  {"Name": "one", "ID": 0, "AdVideo": true, "Icon": "coin_money", "Type": "Money", "Value": 100, "AdTimes": 1},
  {"Name": "three", "ID": 1, "AdVideo": true, "Icon": "coin_money", "Type": "Money", "Value": 500, "AdTimes": 3}
], "silverSprite": "coin_money", "goldSprite": "coin_crystal", "fuelSprite": "icon_fuel"})";

TEST_F(CurrencyShopTest, TheCatalogueIsInIDOrderAndRefusedWithAGap) {
    struct Case {
        const char* name;
        const char* packs;
        std::vector<std::string> order;  // empty: refused
    };
    // The last case has three packs but the IDs 0, 0, 1. Once sorted, the second pack is not ID 1,
    // so a repeated ID is refused in the same way as a gap.
    const Case cases[] = {
        {"authored out of order",
         R"({"Name": "b", "ID": 1}, {"Name": "c", "ID": 2}, {"Name": "a", "ID": 0})",
         {"a", "b", "c"}},
        {"a gap", R"({"Name": "a", "ID": 0}, {"Name": "c", "ID": 2})", {}},
        {"an ID twice", R"({"Name": "a", "ID": 0}, {"Name": "b", "ID": 0}, {"Name": "c", "ID": 1})", {}},
    };
    engine::Log::SetLevel(engine::LogLevel::Info);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pack list is static; without the reset a refused catalogue could appear to hold the
        // packs of the case before.
        ShopWindowPurchasesList::ResetForTests();
        log.Clear();
        Catalogue(std::string(R"({"purchases": [)") + c.packs + "]}");
        std::vector<std::string> names;
        for (const auto& pack : ShopWindowPurchasesList::Purchases)
            names.push_back(pack.Name);
        EXPECT_EQ(names, c.order);
        // Compares two booleans, so it also proves that an accepted catalogue does not log the
        // error.
        EXPECT_EQ(
            log.Contains(engine::LogLevel::Error,
                         "ShopWindowPurchases: the pack IDs must be 0, 1, 2... without gaps; the shops stay empty"),
            c.order.empty());
    }
}

TEST_F(CurrencyShopTest, TheShippedCatalogueListsEachTabsPacksAndTheirIcons) {
    Catalogue();
    ASSERT_FALSE(ShopWindowPurchasesList::Purchases.empty());
    for (size_t i = 0; i < ShopWindowPurchasesList::Purchases.size(); ++i) {
        const ShopWindowPurchases& pack = ShopWindowPurchasesList::Purchases[i];
        // A pack's ID is its index in the list. Other tests here rely on that when they take
        // Purchases[n] and use its ID to read the watched count.
        EXPECT_EQ(pack.ID, static_cast<int32_t>(i));
        EXPECT_TRUE(pack.Icon) << pack.Name;
        EXPECT_GE(pack.AdTimes, 1) << pack.Name;
    }
    for (PlayerInfo::Param currency :
         {PlayerInfo::Param::Money, PlayerInfo::Param::PremiumMoney, PlayerInfo::Param::Fuel}) {
        EXPECT_FALSE(ShopWindowPurchasesList::GetPurchases(currency).empty());
    }
    EXPECT_TRUE(ShopWindowPurchasesList::GetPurchases(PlayerInfo::Param::Experience).empty());
    EXPECT_TRUE(ShopWindowPurchasesList::GetPurchases(PlayerInfo::Param::DeathmatchToken).empty());
    EXPECT_EQ(ShopWindowPurchasesList::ParamSprites.at(Type::Money), Res().LoadSprite("coin_money"));
    EXPECT_EQ(ShopWindowPurchasesList::ParamSprites.at(Type::PremiumMoney), Res().LoadSprite("coin_crystal"));
    EXPECT_EQ(ShopWindowPurchasesList::ParamSprites.at(Type::Fuel), Res().LoadSprite("icon_fuel"));
    // Every store pack is a product the purchaser sells.
    for (const auto& pack : ShopWindowPurchasesList::Purchases) {
        if (pack.AdVideo) continue;
        const auto& products = Korvalde::Purchasing::Purchaser::Instance()->GetPurchasesInfo();
        // A store pack and its product are tied together by name alone: the pack's Name must equal
        // the product's Id, since a purchase is handed back to the shop under that id.
        EXPECT_TRUE(std::any_of(products.begin(), products.end(), [&](const auto& p) { return p.Id == pack.Name; }))
            << pack.Name;
    }
}

TEST_F(CurrencyShopTest, AVideoCountsTowardsItsPackAndTheLastOneGrantsIt) {
    struct Case {
        const char* name;
        size_t element;  // 0: the one-video pack, 1: the three-video pack
        int32_t watched;
        AdOutcome outcome;
        bool granted;
        int32_t watchedAfter;
        const char* label;
    };
    // The label shows what is left to watch. With 3 videos and 1 watched it reads "2 VIDEOS"; with
    // 2 watched, one remains and it reads "FREE". A grant sets the count back to 0, hence "3
    // VIDEOS" again. A stored count of 5 is already past 3, so the next finished video grants and
    // resets it. A skipped or failed video leaves the count alone.
    const Case cases[] = {
        {"one video, watched", 0, 0, AdOutcome::Completed, true, 0, "FREE"},
        {"three videos, first watched", 1, 0, AdOutcome::Completed, false, 1, "2 VIDEOS"},
        {"three videos, second watched", 1, 1, AdOutcome::Completed, false, 2, "FREE"},
        {"three videos, third watched", 1, 2, AdOutcome::Completed, true, 0, "3 VIDEOS"},
        {"counter above a shrunk AdTimes", 1, 5, AdOutcome::Completed, true, 0, "3 VIDEOS"},
        {"skipped", 1, 1, AdOutcome::Skipped, false, 1, "2 VIDEOS"},
        {"closed without a reward", 1, 1, AdOutcome::Failed, false, 1, "2 VIDEOS"},
    };
    Catalogue(kTwoSilverPacks);
    ShopWindow* shop = OpenShop({ShopWindow::ShopType::Money});
    ASSERT_TRUE(shop);
    ASSERT_GE(shop->Elements().size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopItemField* element = shop->Elements()[c.element].Get();
        // Both packs are silver and sit on the silver page, so here the place on the page, the
        // list index and the ID are the same number.
        const ShopWindowPurchases& pack = ShopWindowPurchasesList::Purchases[c.element];
        // The count is stored before the page is shown again, so the label starts from this case's
        // value and not from the previous one's.
        ShopVideoPack::SetWatched(pack.ID, c.watched);
        shop->Show(ShopWindow::ShopType::Money);
        PlayerInfo::Set(PlayerInfo::Param::Money, 1000.0f);
        Watch(element, c.outcome);
        EXPECT_FLOAT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), c.granted ? 1000.0f + pack.Value : 1000.0f);
        EXPECT_EQ(ShopVideoPack::Watched(pack.ID), c.watchedAfter);
        EXPECT_EQ(Text(element->PriceText), c.label) << "the shop shows the count it stored";
        // Focus coming and going again after the reward pays nothing more.
        Rt().SetFocused(false);
        Rt().SetFocused(true);
        Frames(2);
        EXPECT_EQ(ShopVideoPack::Watched(pack.ID), c.watchedAfter);
    }
}

TEST_F(CurrencyShopTest, ARewardGrantedInTheBackgroundCountsWhenTheGameIsBackAndATapDuringAVideoIsIgnored) {
    Catalogue(kTwoSilverPacks);
    ShopWindow* shop = OpenShop({ShopWindow::ShopType::Money});
    ShopItemField* three = shop->Elements()[1].Get();
    // Only one outcome is scripted, and it takes a full second to arrive.
    Vendor().ScriptNext({AdOutcome::Completed, 1.0f});
    three->Buy();
    EXPECT_EQ(Korvalde::SoundManager::RequestsForTests().back(), "ButtonClick");
    Frames(2);
    // Two frames are enough for the video to take the screen and the focus away from the game.
    ASSERT_FALSE(engine::Application::IsFocused()) << "the video has the screen";
    three->Buy();
    three->Buy();
    // Half of the video's one second has passed, so the count must still be 0. The next full
    // second carries the run past its end.
    Rt().RunForReal(0.5f);
    EXPECT_EQ(ShopVideoPack::Watched(1), 0) << "nothing counts before the video ends";
    Rt().RunForReal(1.0f);
    EXPECT_TRUE(engine::Application::IsFocused());
    EXPECT_EQ(ShopVideoPack::Watched(1), 1) << "the taps during the video asked for nothing";
    // The vendor's history confirms it from the other side: three taps, one request.
    EXPECT_EQ(Vendor().History().size(), 1u);
}

TEST_F(CurrencyShopTest, ATabShowsItsVideoPacksInTheirPlacesWithItsGlow) {
    // Three crystal packs, the middle one sold in the store, followed by one fuel pack. This gives
    // a page with a hole in it and a second page whose only pack has ID 3.
    Catalogue(R"({"purchases": [
      {"Name": "c0", "ID": 0, "AdVideo": true, "Icon": "coin_crystal", "Type": "PremiumMoney", "Value": 10, "AdTimes": 2},
      {"Name": "c1", "ID": 1, "AdVideo": false, "Icon": "coin_crystal", "Type": "PremiumMoney", "Value": 50},
      {"Name": "c2", "ID": 2, "AdVideo": true, "Icon": "coin_crystal", "Type": "PremiumMoney", "Value": 75, "AdTimes": 1},
      {"Name": "f0", "ID": 3, "AdVideo": true, "Icon": "icon_fuel", "Type": "Fuel", "Value": 3, "AdTimes": 1}
    ], "silverSprite": "coin_money", "goldSprite": "coin_crystal", "fuelSprite": "icon_fuel"})");
    ShopWindow* shop = OpenShop({ShopWindow::ShopType::Gold});
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->CurrentType(), ShopWindow::ShopType::Gold);
    // A reference to the shop's own places. They are reused when the page changes, so the same
    // indexes are read again further down.
    const auto& elements = shop->Elements();
    ASSERT_GE(elements.size(), 4u);
    std::vector<bool> shown;
    for (const auto& element : elements)
        shown.push_back(element->GetNode()->ActiveSelf());
    // Sized to however many places the shop has, so places beyond the page's packs are checked to
    // be hidden as well.
    std::vector<bool> expected(elements.size(), false);
    expected[0] = expected[2] = true;
    EXPECT_EQ(shown, expected) << "the store pack keeps its place empty; the tab has fewer packs than places";
    EXPECT_EQ(elements[2]->Num(), 2);
    EXPECT_EQ(Text(elements[2]->RewardText), "75");
    EXPECT_EQ(Text(elements[0]->PriceText), "2 VIDEOS");
    EXPECT_EQ(elements[0]->RewardIcon->GetSprite(), Res().LoadSprite("coin_crystal"));
    EXPECT_EQ(elements[0]->Light->GetSprite(), shop->CrystalLight);
    EXPECT_FLOAT_EQ(elements[0]->Image->GetNode()->LocalScale().x, 1.0f);
    EXPECT_TRUE(shop->Tabs[1]->IsPressed());
    EXPECT_FALSE(shop->Tabs[0]->IsPressed());

    // The tab buttons switch the page; the fuel pictures stand smaller.
    shop->Show(static_cast<int32_t>(ShopWindow::ShopType::Fuel));
    Frames(1);
    EXPECT_TRUE(shop->Tabs[2]->IsPressed());
    EXPECT_FALSE(shop->Tabs[1]->IsPressed());
    // The fuel pack has ID 3 but stands in place 0: places are counted within the page, not over
    // the whole catalogue.
    EXPECT_TRUE(elements[0]->GetNode()->ActiveSelf());
    EXPECT_FALSE(elements[1]->GetNode()->ActiveSelf());
    EXPECT_EQ(elements[0]->Light->GetSprite(), shop->FuelLight);
    EXPECT_FLOAT_EQ(elements[0]->Image->GetNode()->LocalScale().x, 0.8f);

    // Opened again without a page, the shop stays on the page it was on.
    shop->Hide();
    Frames(30);
    Korvalde::UI::ScreenController::Show<ShopWindow>();
    Frames(2);
    EXPECT_EQ(shop->CurrentType(), ShopWindow::ShopType::Fuel);
}

TEST_F(CurrencyShopTest, GrantsByPackType) {
    // No page is opened in this test; packs are granted by name straight from the list.
    // "PremiumAccaunt" is the spelling the catalogue uses for this type.
    Catalogue(R"({"purchases": [
      {"Name": "silver", "ID": 0, "AdVideo": true, "Icon": "coin_money", "Type": "Money", "Value": 200},
      {"Name": "crystals", "ID": 1, "AdVideo": false, "Icon": "coin_crystal", "Type": "PremiumMoney", "Value": 50.7},
      {"Name": "fuel", "ID": 2, "AdVideo": true, "Icon": "icon_fuel", "Type": "Fuel", "Value": 3},
      {"Name": "premium", "ID": 3, "AdVideo": false, "Icon": "icon_premium", "Type": "PremiumAccaunt", "Value": 24}
    ]})");
    struct Case {
        const char* pack;
        PlayerInfo::Param currency;
        float added;
        int32_t inapps;
        double premiumHours;
    };
    // InappDone rises only for the two store packs, not for the video ones. A premium pack's Value
    // is in hours, so 24 adds a day and leaves the money as it was. A name that is not in the
    // catalogue changes nothing.
    const Case cases[] = {
        {"silver", PlayerInfo::Param::Money, 200.0f, 0, 0.0},
        {"crystals", PlayerInfo::Param::PremiumMoney, 50.7f, 1, 0.0},
        {"fuel", PlayerInfo::Param::Fuel, 3.0f, 0, 0.0},
        {"premium", PlayerInfo::Param::Money, 0.0f, 1, 24.0},
        {"nothing of that name", PlayerInfo::Param::Money, 0.0f, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        // Clears what the previous case left, or the hours of premium time would add up between
        // cases.
        StaticData::PremiumLeft = 0.0f;
        StaticData::PremiumExpires = engine::text::DateTime();
        PlayerInfo::Set(PlayerInfo::Param::Fuel, 2.0f);
        // Balances carry over from case to case, so each is checked against what was held just
        // before the grant.
        const float held = PlayerInfo::Get(c.currency);
        const int32_t inapps = StaticData::InappDone;
        Korvalde::SoundManager::ResetForTests();
        ShopWindow::PackBuyed(c.pack);
        EXPECT_FLOAT_EQ(PlayerInfo::Get(c.currency), held + c.added);
        EXPECT_EQ(StaticData::InappDone, inapps + c.inapps);
        // Time left can be negative once premium has run out, so it is cut off at 0 before the
        // comparison.
        EXPECT_NEAR(std::max(0.0, StaticData::PremiumTime().TotalHours()), c.premiumHours, 0.01);
        const bool granted = c.added > 0.0f || c.premiumHours > 0.0;
        // The purchase sound must be the last one played exactly when something was granted; the
        // unknown name must stay without it.
        EXPECT_EQ(!Sounds().empty() && Sounds().back() == "InAppBuy", granted);
        // Saved at once: a new process on the same store finds the grant.
        Restart();
        EXPECT_FLOAT_EQ(PlayerInfo::Get(c.currency), held + c.added);
        EXPECT_EQ(StaticData::InappDone, inapps + c.inapps);
        // The restart stands for a new process, so the pack list is loaded again for the next case
        // to find its pack.
        ShopWindowPurchasesList::Init();
    }
}

TEST_F(CurrencyShopTest, ACurrencyGrantWithTheShopOpenCountsTheShopsCounterOnFromTheAmountBefore) {
    Catalogue(kTwoSilverPacks);
    ShopWindow* shop = OpenShop();
    // A reward window waiting in the scene takes the grant.
    engine::Node* node = engine::Node::Create("MoneyGainWindow");
    auto* window = node->AddComponent<MoneyGainWindow>();
    window->CountText.Reset(node->AddComponent<engine::ui::Text>());
    window->BigIcon.Reset(engine::Node::Create("BigIcon", node)->AddComponent<engine::ui::Image>());
    // Gives the shop's counter time to settle on the 1000 held; the check after the grant would
    // mean little if it were still moving.
    Frames(40);
    ASSERT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 1000.0f);
    ASSERT_FLOAT_EQ(shop->MoneyIndicator->CurrentValue(), 1000.0f);
    ShopWindow::PackBuyed("three");
    EXPECT_FLOAT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 1500.0f);
    ASSERT_EQ(MoneyGainWindow::Instance(), window);
    EXPECT_EQ(window->CountText->GetText(), "500");
    EXPECT_EQ(window->BigIcon->GetSprite(), ShopWindowPurchasesList::Purchases[1].Icon);
    // The balance is already 1500 while the counter still shows 1000. The stored amount and the
    // displayed one differ on purpose until the reward window has counted up the 500.
    EXPECT_FLOAT_EQ(shop->MoneyIndicator->CurrentValue(), 1000.0f) << "the window counts it up from there";
}

TEST_F(CurrencyShopTest, PremiumTimeGrowsOnTheGameClock) {
    Catalogue();
    // SetPremium takes seconds, so this is ten hours. The pack bought next adds 24 to what is
    // left, which makes 34.
    StaticData::SetPremium(10.0f * 3600.0f);
    SetClock(60.0);
    ShopWindow::PackBuyed("premium_1_day");
    EXPECT_NEAR(StaticData::PremiumTime().TotalHours(), 34.0, 0.02);
    // A day and a half later on the game clock, what is left is what the clock says.
    SetClock(60.0 + 36.0 * 3600.0);
    Rt().RunForReal(0.1f);
    StaticData::PremiumLeft = 1e9f;  // the real-time countdown never lengthens it
    EXPECT_NEAR(StaticData::PremiumTime().TotalHours(), -2.0, 0.02);
}

TEST_F(CurrencyShopTest, AFailedStorePurchaseSaysSoAndGrantsNothing) {
    Catalogue();
    const float held = PlayerInfo::Get(PlayerInfo::Param::PremiumMoney);
    // The failure is reported directly, with no purchase started. Neither the crystals nor the
    // premium time may change.
    ShopWindow::PackFail("premium_1_day");
    EXPECT_EQ(PopupTitle(), "Purchase failed");
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::PremiumMoney), held);
    EXPECT_FALSE(StaticData::IsPremium());
}

TEST_F(CurrencyShopTest, ThePurchaserStaysARootKeptAcrossScenesAndReportsToTheShop) {
    Catalogue();
    Korvalde::KorvaldeLocator::getPlugin();
    // The cast gives null if the registered instance is of another type, and the assertion below
    // stops the test before it is used.
    auto* purchaser = dynamic_cast<Korvalde::Purchasing::Purchaser*>(Korvalde::Purchasing::Purchaser::Instance());
    ASSERT_TRUE(purchaser);
    OpenShop();
    // Checked after the shop has opened, so that opening it has not moved the purchaser under a
    // node that goes away with the scene.
    EXPECT_EQ(purchaser->GetNode()->Parent(), nullptr);
    EXPECT_TRUE(purchaser->GetNode()->IsKeptAcrossLoads());
    // A bought product comes back through the shop's grant routine.
    Vendor().ScriptNext({AdOutcome::Completed, 1.0f});
    purchaser->BuyProductWithId("premium_7_days");
    Rt().RunForReal(1.5f);
    EXPECT_NEAR(StaticData::PremiumTime().TotalHours(), 168.0, 0.02);
}

TEST_F(CurrencyShopTest, EveryGrantUploadsTheStoreAtOnceEvenRightAfterAnUpload) {
    Catalogue();
    testsupport::FakeGameServer server;
    // A reply body is a small text table: the column name on the first line, the cell on the
    // second. The first body answers the version check and the second gives the player's id.
    server.Once("GetLockVersion", {.body = "version\n1.0.0"});
    server.Once("Login", {.body = "id\nplayer7f3a"});
    server.On("SetSave", testsupport::ReplyText({"ok"}, {{"1"}}));
    // The queue is empty only when no command is running and none is waiting. The short sleep
    // gives the fake server real time to answer, and the limit of 3000 turns keeps a stuck queue
    // from hanging the test: the lambda then returns false and the caller's assertion fails.
    const auto untilQueueEmpty = [this] {
        for (int i = 0; i < 3000 && (DataBaseManager::CurrentCommand() || DataBaseManager::QueuedCount() > 0); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !DataBaseManager::CurrentCommand() && DataBaseManager::QueuedCount() == 0;
    };
    DataBaseManager::InitDataBase({});
    GameCenterManager::KorvaldeAuthenticate();
    ASSERT_TRUE(untilQueueEmpty());
    ASSERT_EQ(GameCenterManager::PlayerID(), "player7f3a");
    // This upload finishes right before the grant, so a grant that was held back because of a
    // recent upload would leave the count at 1 instead of 2.
    Korvalde::SavePrefs::SaveToCloud(nullptr, true);
    ASSERT_TRUE(untilQueueEmpty());
    ShopWindow::PackBuyed("silver_pack_1");
    ASSERT_TRUE(untilQueueEmpty());
    EXPECT_EQ(server.Calls("SetSave").size(), 2u);
    // The server is a local of this test and ends with it, so the database manager is reset here,
    // while the server still exists.
    DataBaseManager::ResetForTests();
    GameCenterManager::ResetForTests();
    DataBasePing::ResetForTests();
}

TEST_F(CurrencyShopTest, ATankIDBelowZeroNeverWritesTankZerosRows) {
    StaticData::Technologies = {{1, 2}};
    StaticData::TanksEquipment = {{4, 5, 6}};
    // Both calls return something that can be written to, so a negative ID that was clamped to 0
    // would change tank 0's rows here.
    HangarPurchase::Technologies(-1)[0] = 9;
    HangarPurchase::Equipment(-3)[1] = 9;
    EXPECT_EQ(StaticData::Technologies.front()[0], 1);
    EXPECT_EQ(StaticData::TanksEquipment.front(), (std::vector<int32_t>{4, 5, 6}));
    // Reads 0 and not the 9 written above, so a write through a negative ID does not last until
    // the next call.
    EXPECT_EQ(HangarPurchase::Technologies(-1)[0], 0) << "it reads as a tank never touched";
}

}  // namespace

namespace {

TEST_F(CurrencyShopTest, TheStoreTestScreenWaitsForTheStoreThenListsItsProducts) {
    // The callback line looked for at the end is logged at Info level, so that level has to be on.
    engine::Log::SetLevel(engine::LogLevel::Info);
    engine::Node* node = engine::Node::Create("ShopWindowController");
    // The node stays inactive until its three references are set, so the screen does not start
    // with them empty.
    node->SetActive(false);
    auto* screen = node->AddComponent<ShopWindowController>();
    screen->LoadingText.Reset(engine::Node::Create("LoadingText", node));
    screen->MainWindow.Reset(engine::Node::Create("MainWindow", node));
    screen->Logger.Reset(node->AddComponent<engine::ui::Text>());
    node->SetActive(true);
    // The store has not answered yet. However long this lasts, the screen must keep its loading
    // text and hide the product list.
    RunFor(2.0f);
    EXPECT_TRUE(screen->LoadingText->ActiveSelf());
    EXPECT_FALSE(screen->MainWindow->ActiveSelf());

    // Prices one product and leaves the others without a price, then completes the store's start,
    // which is what the screen is waiting for.
    ScriptPrices({{"offer_1", "$0.99"}});
    RunFor(0.6f);
    EXPECT_FALSE(screen->LoadingText->ActiveSelf());
    EXPECT_TRUE(screen->MainWindow->ActiveSelf());
    const std::string text = screen->Logger->GetText();
    // Searching backwards from position 0 makes this a test of how the text begins. It fixes the
    // heading, the first product and its price, and leaves the rest of the list open.
    EXPECT_EQ(text.rfind("Purchases loaded:\noffer_1 / $0.99 / ", 0), 0u) << text;

    // The store test screen is still open while offer_1 is bought, and the log line shows that the
    // purchase's answer came back under the same id.
    Vendor().ScriptNext({AdOutcome::Completed, 1.0f});
    Korvalde::Purchasing::Purchaser::Instance()->BuyProductWithId("offer_1");
    Rt().RunForReal(1.5f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Called callback for offer_1"));
}

}  // namespace
