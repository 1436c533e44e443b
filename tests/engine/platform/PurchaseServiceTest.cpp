/*
 * Plays the store's part by hand and checks what the purchase service tells its listener. Start
 * registers a listener that writes its callbacks to one list of strings and asks for three
 * products. The tests then decide when initialisation or a purchase succeeds or fails, since
 * passing frames alone bring no answer. The catalogue is filled when initialisation completes, and
 * purchases can be completed from then on.
 */
#include "EngineFixture.h"

#include "engine/platform/PurchaseService.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class PurchaseServiceTest : public testsupport::EngineTest {
protected:
    PurchaseService& Store() { return PurchaseService::Get(); }
    void Start() {
        StoreListener l;
        l.onInitialized = [this] { events.push_back("initialized"); };
        l.onInitializeFailed = [this](InitializationFailureReason r) {
            events.push_back("init failed " + std::string(InitializationFailureReasonName(r)));
        };
        // The answer depends on the product type: a non-consumable stays pending until it is
        // confirmed, while a consumable is finished at once. That lets one listener cover both
        // paths.
        l.processPurchase = [this](const Product& p) {
            events.push_back("bought " + p.definition.id + " " + p.receipt);
            return p.definition.type == ProductType::NonConsumable ? PurchaseProcessingResult::Pending
                                                                   : PurchaseProcessingResult::Complete;
        };
        l.onPurchaseFailed = [this](const Product& p, PurchaseFailureReason r) {
            events.push_back("failed " + p.definition.id + " " + std::string(PurchaseFailureReasonName(r)));
        };
        // The second field is the id used by the store. Where it is empty the product's own id
        // serves, so offer_1 is looked up as offer_1 but premium as com.game.premium.
        Store().Initialize({{"offer_1", "", ProductType::Consumable},
                            {"premium", "com.game.premium", ProductType::NonConsumable},
                            {"gold", "", ProductType::Consumable}},
                           l);
    }
    std::vector<std::string> events;
};

TEST_F(PurchaseServiceTest, NothingAnswersUntilTheStoreIsDriven) {
    EXPECT_FALSE(Store().CompleteInitialization()) << "nothing was asked";
    Start();
    Store().InitiatePurchase("offer_1");
    Frames(30);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Store().InitializeRequested());
    EXPECT_FALSE(Store().IsInitialized());
    EXPECT_TRUE(Store().Products().empty());
    EXPECT_EQ(Store().WithId("offer_1"), nullptr);
    // A purchase asked for before initialisation is still recorded as a request, though it leads
    // to no callback.
    EXPECT_EQ(Store().PurchaseRequests(), (std::vector<std::string>{"offer_1"}));
    EXPECT_FALSE(Store().CompletePurchase("offer_1")) << "not in the catalogue before initialisation";

    Store().FailInitialization(InitializationFailureReason::NoProductsAvailable);
    EXPECT_EQ(events, (std::vector<std::string>{"init failed NoProductsAvailable"}));
}

TEST_F(PurchaseServiceTest, DrivenStoreFillsTheCatalogueAndReportsPurchases) {
    // Store data is keyed by the store's id and is supplied before initialisation completes.
    // Nothing is supplied for gold, which therefore stays out of the catalogue.
    Store().SetStoreProduct("offer_1", {"$0.99", "Starter offer", "", "USD", 0.99});
    Store().SetStoreProduct("com.game.premium", {"89,00 ₽", "Премиум", "", "RUB", 89}, true, "old receipt");
    Start();
    ASSERT_TRUE(Store().CompleteInitialization());
    // The receipt premium already had shows up on the product below without a processPurchase
    // call, so this is the only event.
    EXPECT_EQ(events, (std::vector<std::string>{"initialized"}));
    EXPECT_TRUE(Store().IsInitialized());
    ASSERT_EQ(Store().Products().size(), 2u) << "the store does not know gold";
    EXPECT_EQ(Store().WithId("gold"), nullptr);
    const Product* premium = Store().WithId("premium");
    ASSERT_NE(premium, nullptr);
    // Either id finds the product, and both lookups return the same object.
    EXPECT_EQ(Store().WithId("com.game.premium"), premium);
    EXPECT_EQ(premium->metadata.localizedPriceString, "89,00 ₽");
    EXPECT_EQ(premium->metadata.localizedTitle, "Премиум");
    EXPECT_TRUE(premium->hasReceipt);
    EXPECT_TRUE(premium->availableToPurchase);

    events.clear();
    EXPECT_TRUE(Store().CompletePurchase("offer_1", "r1"));
    EXPECT_TRUE(Store().CompletePurchase("premium", "r2"));
    EXPECT_TRUE(Store().FailPurchase("offer_1", PurchaseFailureReason::UserCancelled));
    // A product outside the catalogue is turned down with false, and the listener hears nothing of
    // it.
    EXPECT_FALSE(Store().FailPurchase("gold", PurchaseFailureReason::Unknown));
    EXPECT_EQ(events,
              (std::vector<std::string>{"bought offer_1 r1", "bought premium r2", "failed offer_1 UserCancelled"}));
    // Both purchases reached the listener, but offer_1 was answered with Complete, so only premium
    // waits for confirmation.
    EXPECT_EQ(Store().PendingPurchases(), (std::vector<std::string>{"premium"}));
    Store().ConfirmPendingPurchase(*premium);
    EXPECT_TRUE(Store().PendingPurchases().empty());
}

}  // namespace
