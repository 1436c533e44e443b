/*
 * Runs the purchaser against a scripted advertising service and a store driven by hand, over a
 * catalogue that the fixture writes as an asset. A buy starts a rewarded video, simulated time
 * runs past its end, and the grant is then read back from the ids the callbacks collected, the
 * shop log and the engine log. Later tests replace the catalogue, which needs a fresh purchaser
 * because the asset is read at load. The last test calls the store callbacks in sequence: a failed
 * start, a successful one, purchases, and a failure.
 */
#include "EngineFixture.h"
#include "GameDataFixture.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/platform/AdvertisingService.h"
#include "engine/platform/PurchaseService.h"
#include "game/services/KorvaldePlugin.h"
#include "game/services/purchasing/CurrencyExample.h"
#include "game/services/purchasing/PurchaseInfo.h"
#include "game/services/purchasing/Purchaser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace purchasertest {

// The advertising layer, keeping the events handed to it.
class EventPlugin : public Korvalde::KorvaldePlugin {
public:
    // Joins both arguments with a colon so that one string comparison checks the pair:
    // "inapp_purchased" with "receipt-offer" is kept as "inapp_purchased:receipt-offer".
    void SendEvent(const std::string& name, const std::string& p1) override { events.push_back(name + ":" + p1); }
    std::vector<std::string> events;
};

}  // namespace purchasertest

// The macro stands at global scope with the qualified name, so the namespace is closed before it
// and opened again after it.
ENGINE_REGISTER_COMPONENT(purchasertest::EventPlugin)

namespace purchasertest {
namespace {

using engine::AdOutcome;
using Korvalde::Purchasing::PurchaseInfo;
using Korvalde::Purchasing::Purchaser;

// Each product covers its own case: one that pays 50, one with its own Google id and an empty
// reward list, and a non-consumable that pays 0. The order matters too, as a later test compares
// the ids in sequence.
constexpr const char* kCatalogue = R"({"Purchases": [
    {"Id": "offer_1", "PurchaseReward": [{"RewardCurrency": "CurrencyExample", "Amount": 50}]},
    {"Id": "premium_7_days", "GooglePlayId": "gp.premium7", "PurchaseReward": []},
    {"Id": "no_ads", "IsConsumable": false, "PurchaseReward": [{"RewardCurrency": "CurrencyExample", "Amount": 0}]}
]})";

class PurchaserTest : public testsupport::GameDataTest {
protected:
    // The asset is written before the first use of Shop(), since the purchaser takes its products
    // from whatever the asset holds when it loads.
    PurchaserTest() {
        WriteAsset("PurchasesInfo", kCatalogue);
        // The first callback receives catalogue ids such as offer_1. The second receives the
        // platform's id, so a failed premium_7_days arrives as gp.premium7.
        Purchaser::SetOnBuyAction([this](const std::string& id) { bought.push_back(id); },
                                  [this](const std::string& id) { failed.push_back(id); });
        // The lambda needs no capture because shopLog is static. It puts a line break before each
        // line, so a single reward reads "\nAdd 50 to currency: CurrencyExample". Being static,
        // the text outlives a fixture and has to be emptied for the next test.
        CurrencyExample::appendToShopLog = [](const std::string& line) { shopLog += "\n" + line; };
        shopLog.clear();
    }
    // The hook is shared beyond this fixture, so it is unset here and code that runs after the
    // test does not write to shopLog.
    ~PurchaserTest() override { CurrencyExample::appendToShopLog = nullptr; }

    using CurrencyExample = Korvalde::Purchasing::CurrencyExample;
    static engine::AdvertisingService& Vendor() { return engine::AdvertisingService::Get(); }
    // The cast to a reference throws std::bad_cast if the instance is of another type, so a wrong
    // object ends the test at once.
    Purchaser& Shop() { return dynamic_cast<Purchaser&>(*Purchaser::Instance()); }
    // Returns a copy that shows the product as it was at the call. Fetch it again after a purchase
    // or a store update to see the new state. An unknown id throws, which gtest reports as a
    // failure of the test.
    PurchaseInfo Product(const std::string& id) {
        for (const PurchaseInfo& product : Shop().GetPurchasesInfo())
            if (product.Id == id) return product;
        throw std::runtime_error("no product " + id);
    }

    std::vector<std::string> bought;
    std::vector<std::string> failed;
    static inline std::string shopLog;
};

TEST_F(PurchaserTest, AProductIsGrantedOnlyAfterAWatchedVideoWithEveryListenerAndCurrencyOnce) {
    // The listener is added once and stays for all three passes, so a count of 1 in the completed
    // pass shows that it was called exactly once for that grant.
    int heard = 0;
    Shop().AddOnBuyedListener([&](const PurchaseInfo& product) {
        EXPECT_EQ(product.Id, "offer_1");
        ++heard;
    });
    struct Case {
        AdOutcome outcome;
        // Serves both as the expected number of grants and as a yes or no: 0 or 1.
        int granted;
    };
    for (const Case& c : {Case{AdOutcome::Skipped, 0}, Case{AdOutcome::Failed, 0}, Case{AdOutcome::Completed, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // The collected state is emptied on each pass so that the counts below belong to one
        // outcome. The failed list is left alone, so its check covers the earlier passes as well.
        bought.clear();
        heard = 0;
        log.Clear();
        shopLog.clear();
        // The script applies to the next showing, so it has to be set before the buy asks for one.
        Vendor().ScriptNext({c.outcome, 2.0f});
        Shop().BuyProductWithId("offer_1");
        // The grant waits for the video to end, so nothing can be checked before time has run. The
        // 3.0 here goes past the 2.0 given to the script.
        Rt().RunForReal(3.0f);
        // A count of 0 builds an empty list and a count of 1 builds a list holding offer_1, so one
        // line covers refusal and grant.
        EXPECT_EQ(bought, std::vector<std::string>(c.granted, "offer_1"));
        EXPECT_EQ(heard, c.granted);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Add 50 to currency: CurrencyExample"),
                  static_cast<size_t>(c.granted));
        EXPECT_EQ(shopLog, c.granted ? "\nAdd 50 to currency: CurrencyExample" : "");
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Succesfull buyed offer_1"), static_cast<size_t>(c.granted));
        // Both sides are compared as booleans, so the message must also be absent for the failed
        // and the completed video.
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, "User skip"), c.outcome == AdOutcome::Skipped);
        EXPECT_TRUE(failed.empty()) << "a video that does not grant is no store failure";
    }
    // Every buy asked the vendor for its video directly, on the layer's placement.
    ASSERT_EQ(Vendor().History().size(), 3u);
    for (const engine::AdShowing& ad : Vendor().History()) {
        EXPECT_EQ(ad.format, engine::AdFormat::RewardedVideo);
        EXPECT_EQ(ad.placement, "REWARD_01");
    }
}

TEST_F(PurchaserTest, UnknownProductsShowNothingAndABoughtNonConsumableIsNotSoldAgain) {
    // Neither offer_2 nor the empty id is in the catalogue. The second that runs afterwards gives
    // a late request the chance to appear before the history is checked.
    Shop().BuyProductWithId("offer_2");
    Shop().BuyProductWithId("");
    Rt().RunForReal(1.0f);
    EXPECT_TRUE(Vendor().History().empty());

    // Buys through the product itself instead of the shop's id lookup. No outcome is scripted, so
    // the grant relies on the video completing by default.
    Product("no_ads").Buy();
    Rt().RunForReal(4.0f);
    EXPECT_EQ(bought, std::vector<std::string>{"no_ads"});
    // Taken after the grant, because a copy made earlier would still show the product as not
    // bought.
    const PurchaseInfo noAds = Product("no_ads");
    EXPECT_TRUE(noAds.IsNonConsumableBuyed);
    noAds.Buy();
    Rt().RunForReal(4.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Purchase (non-consumable) no_ads already bought"));
    // The history still holds just the first video: the second Buy() was turned down before the
    // advertising service was asked.
    EXPECT_EQ(Vendor().History().size(), 1u);
    // An amount of 0 is still paid in.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Add 0 to currency: CurrencyExample"));
}

TEST_F(PurchaserTest, AFailingListenerIsLoggedAndTheRestOfTheGrantGoesOn) {
    // The exception is caught inside the shop and its text follows "Unable to call onBuyed: " in
    // the log. The buy callback and the currency payment must both still take place.
    Shop().AddOnBuyedListener([](const PurchaseInfo&) { throw std::runtime_error("listener broke"); });
    Shop().BuyProductWithId("offer_1");
    Rt().RunForReal(4.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unable to call onBuyed: listener broke"));
    EXPECT_EQ(bought, std::vector<std::string>{"offer_1"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Add 50 to currency: CurrencyExample"));
}

TEST_F(PurchaserTest, ThePurchaserIsOneObjectKeptAcrossScenesThatReadsItsCatalogueInOrder) {
    Purchaser& shop = Shop();
    EXPECT_EQ(shop.GetNode()->Name(), "Purchaser");
    EXPECT_FALSE(shop.IsShopAvailable());
    std::vector<std::string> ids;
    for (const PurchaseInfo& product : shop.GetPurchasesInfo()) {
        ids.push_back(product.Id);
        EXPECT_TRUE(product.PriceString.empty()) << "the store is never started";
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"offer_1", "premium_7_days", "no_ads"}));
    const PurchaseInfo premium = Product("premium_7_days");
    // premium_7_days has its own Google id, which is also its platform id here. The catalogue
    // gives it no App Store or Amazon id, so those two fall back to the product's Id.
    EXPECT_EQ(premium.GetGooglePlayId(), "gp.premium7");
    EXPECT_EQ(premium.GetPlatformId(), "gp.premium7");
    EXPECT_EQ(premium.GetAppStoreId(), "premium_7_days");
    EXPECT_EQ(premium.GetAmazonStoreId(), "premium_7_days");

    // The extra purchaser is gone once a frame has run, so the pointer must not be used after
    // that. The cast to void merely keeps the compiler from reporting an unused variable.
    auto* second = engine::Node::Create("Another")->AddComponent<Purchaser>();
    Frames(1);
    EXPECT_EQ(engine::FindObjectsOfType<Purchaser>(true).size(), 1u) << "a second purchaser removes itself";
    (void)second;
    EXPECT_EQ(Purchaser::Instance(), &shop);
}

// One bad entry refuses the whole catalogue. With a duplicated offer_1 the product list stays
// empty, and not even the first of the two can be bought.
TEST_F(PurchaserTest, ACatalogueThatCannotBeSoldFromIsRefusedAtLoad) {
    struct Case {
        const char* name;
        const char* json;
        const char* reason;
    };
    // The reasons are matched as part of a log line. An amount of -5 is refused although 0 is
    // allowed, and the text "5" is not converted to a number.
    const Case cases[] = {
        {"duplicate id", R"({"Purchases": [{"Id": "offer_1"}, {"Id": "offer_1"}]})", "the Id offer_1 is used twice"},
        {"unknown currency",
         R"({"Purchases": [{"Id": "a", "PurchaseReward": [{"RewardCurrency": "Gold", "Amount": 5}]}]})",
         "unknown currency \"Gold\""},
        {"negative amount",
         R"({"Purchases": [{"Id": "a", "PurchaseReward": [{"RewardCurrency": "CurrencyExample", "Amount": -5}]}]})",
         "negative amount"},
        {"no id", R"({"Purchases": [{"Id": ""}]})", "a product has no Id"},
        {"amount as text",
         R"({"Purchases": [{"Id": "a", "PurchaseReward": [{"RewardCurrency": "CurrencyExample", "Amount": "5"}]}]})",
         "the catalogue is refused"},
        {"not a list", R"({"Purchases": {"Id": "a"}})", "the catalogue is refused"},
        {"not json", "{", "the asset is missing or unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The purchaser survives scene changes and a second one removes itself, so the old object
        // has to be gone before Instance() can load the next asset. Destroying takes effect with
        // the frame, hence the order: reset, destroy, run a frame, write the asset.
        Purchaser::ResetForTests();
        for (Purchaser* old : engine::FindObjectsOfType<Purchaser>(true))
            engine::Destroy(old->GetNode());
        Frames(1);
        WriteAsset("PurchasesInfo", c.json);
        log.Clear();
        EXPECT_TRUE(Purchaser::Instance()->GetPurchasesInfo().empty());
        EXPECT_TRUE(log.ContainsSubstring(c.reason));
        Purchaser::Instance()->BuyProductWithId("a");
        Purchaser::Instance()->BuyProductWithId("offer_1");
        // The history is not cleared between passes, so this holds for the cases already run too.
        EXPECT_TRUE(Vendor().History().empty()) << "nothing is sold from a refused catalogue";
    }
}

TEST_F(PurchaserTest, TheGamesOwnCatalogueLoadsWithTheStarterOffer) {
    Purchaser::ResetForTests();
    std::ifstream file(testsupport::SourceDir() / "assets" / "PurchasesInfo.json");
    // The empty braces make the end-of-stream iterator. A file that cannot be opened gives an
    // empty string, which is not JSON, and the check for a non-empty catalogue below then stops
    // the test.
    WriteAsset("PurchasesInfo", std::string(std::istreambuf_iterator<char>(file), {}));
    log.Clear();
    ASSERT_FALSE(Shop().GetPurchasesInfo().empty());
    EXPECT_FALSE(log.ContainsSubstring("PurchasesInfo"));
    EXPECT_EQ(Product("offer_1").Id, "offer_1");
}

// The store path runs only once the platform's store has been started, which the game never does; driven here
// by hand, so that it does what it should on the day it runs.
TEST_F(PurchaserTest, TheDormantStorePathCopiesTheStoreDataAndFulfilsWhatTheStoreReports) {
    // Stands in for the advertising layer so that the event sent for a fulfilled purchase can be
    // read back.
    auto* layer = engine::Node::Create("Ads")->AddComponent<EventPlugin>();
    Purchaser& shop = Shop();
    engine::PurchaseService& store = engine::PurchaseService::Get();

    // A product the store does not know leaves the shop unavailable.
    shop.OnInitialized(store);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unable to load in-apps purchase: offer_1"));
    EXPECT_FALSE(shop.IsShopAvailable());

    // Definitions pair the catalogue Id with the platform id, so premium_7_days goes to the store
    // with gp.premium7. Store data and lookups still use the catalogue Id.
    std::vector<engine::ProductDefinition> definitions;
    for (const PurchaseInfo& product : shop.GetPurchasesInfo())
        definitions.push_back(
            {product.Id, product.GetPlatformId(),
             product.IsConsumable ? engine::ProductType::Consumable : engine::ProductType::NonConsumable});
    store.SetStoreProduct("offer_1", {"$0.99", "Starter", "", "USD", 0.99});
    store.SetStoreProduct("premium_7_days", {"$4.99", "Premium", "", "USD", 4.99});
    // This is the one product given a receipt, which makes it the one granted again when the store
    // starts.
    store.SetStoreProduct("no_ads", {"$1.99", "No ads", "", "USD", 1.99}, true, "receipt-no-ads");
    store.Initialize(definitions, {});
    ASSERT_TRUE(store.CompleteInitialization());
    bought.clear();
    // The same callback runs a second time, now with known products, and turns the shop from
    // unavailable to available.
    shop.OnInitialized(store);
    EXPECT_TRUE(shop.IsShopAvailable());
    EXPECT_EQ(Product("offer_1").PriceString, "$0.99");
    EXPECT_EQ(Product("premium_7_days").StoreTitle, "Premium");
    EXPECT_TRUE(Product("offer_1").IsLoadedFromStore);
    // A non-consumable the store holds a receipt for is granted again.
    EXPECT_TRUE(Product("no_ads").IsNonConsumableBuyed);
    EXPECT_EQ(Product("no_ads").Receipt, "receipt-no-ads");
    EXPECT_EQ(bought, std::vector<std::string>{"no_ads"});

    bought.clear();
    // A copy, so changing its receipt and id below leaves the store's own product as it was.
    engine::Product purchase = *store.WithId("offer_1");
    purchase.receipt = "receipt-offer";
    EXPECT_EQ(shop.ProcessPurchase(purchase), engine::PurchaseProcessingResult::Complete);
    EXPECT_EQ(bought, std::vector<std::string>{"offer_1"});
    EXPECT_EQ(layer->events, std::vector<std::string>{"inapp_purchased:receipt-offer"});
    purchase.definition.id = "unknown";
    // An unknown product is logged and still answered with Complete. Pending is the answer when
    // the grant itself throws, as below.
    EXPECT_EQ(shop.ProcessPurchase(purchase), engine::PurchaseProcessingResult::Complete);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Product unknown not found in config!"));
    // A failure while fulfilling keeps the purchase open.
    Purchaser::SetOnBuyAction([](const std::string&) { throw std::runtime_error("grant broke"); }, nullptr);
    purchase.definition.id = "offer_1";
    EXPECT_EQ(shop.ProcessPurchase(purchase), engine::PurchaseProcessingResult::Pending);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "grant broke"));

    // A null buy callback is accepted here, since the rest of the test deals with failures alone.
    Purchaser::SetOnBuyAction(nullptr, [this](const std::string& id) { failed.push_back(id); });
    shop.OnPurchaseFailed(*store.WithId("premium_7_days"), engine::PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(failed, std::vector<std::string>{"gp.premium7"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "OnPurchaseFailed: FAIL. Product: 'gp.premium7', PurchaseFailureReason: UserCancelled"));
    shop.OnInitializeFailed(engine::InitializationFailureReason::NoProductsAvailable);
    // The shop was available until this point, so a failed start also withdraws availability that
    // was already given.
    EXPECT_FALSE(shop.IsShopAvailable());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unable to load in-apps purchasings: NoProductsAvailable"));
}

}  // namespace
}  // namespace purchasertest
