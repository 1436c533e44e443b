#pragma once

#include "TankShopFixture.h"
#include "engine/core/Node.h"
#include "engine/data/Prefs.h"
#include "engine/platform/AdvertisingService.h"
#include "engine/platform/PurchaseService.h"
#include "engine/ui/Text.h"
#include "game/content/CurrencyShopTemplates.h"
#include "game/content/HangarBarTemplates.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/GameCenterManager.h"
#include "game/hangar/shops/ShopItemField.h"
#include "game/hangar/shops/ShopVideoPack.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/hangar/shops/ShopWindowPurchasesList.h"
#include "game/services/purchasing/PurchaseInfo.h"
#include "game/services/purchasing/Purchaser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace shoptest {

// The shops of packs over the hangar fixture: the advertising vendor answering on real time as scripted, the
// purchaser's store prices as scripted, and the pack catalogue (the shipped one, or one the test writes).
class CurrencyShopTest : public ShopTest {
protected:
    CurrencyShopTest() { RegisterTemplates(); }
    ~CurrencyShopTest() override {
        DataBasePing::ResetForTests();
        GameCenterManager::ResetForTests();
    }

    // Signed in, and the server answered a ping: the player is online.
    static void Online() {
        GameCenterManager::OnKorvaldeAuthenticate(std::vector<std::string>{"id"},
                                                  std::vector<std::vector<std::string>>{{"player7f3a"}});
        DataBasePing::HandleCheck(std::vector<std::string>{"version"},
                                  std::vector<std::vector<std::string>>{{"1.0.0"}});
    }
    // A new process on the same store, with the shops' templates.
    void Restart() {
        ShopTest::Restart();
        RegisterTemplates();
    }

    // Loads the catalogue: the test's own when given, else the shipped asset.
    void Catalogue(const std::string& json = {}) {
        if (!json.empty()) WriteAsset("ShopWindowPurchases", json);
        ShopWindowPurchasesList::Init();
    }

    // The currency shop opened through the navigation, on the page in `args`.
    ShopWindow* OpenShop(const Korvalde::UI::ScreenArgs& args = {}) {
        if (!Korvalde::UI::ScreenController::GetInstance()) AddScreenController();
        Korvalde::UI::ScreenController::Show<ShopWindow>(args);
        Frames(2);
        return ShopWindow::Instance();
    }

    static engine::AdvertisingService& Vendor() { return engine::AdvertisingService::Get(); }

    // A tap on the element's buy button and a video answered with `outcome`, played to its end.
    template <class Element>
    void Watch(Element* element, engine::AdOutcome outcome) {
        Vendor().ScriptNext({outcome, 1.0f});
        element->Buy();
        Rt().RunForReal(1.5f);
    }

    // The store knows the purchaser's products at these prices (the others at none) and has answered its start.
    void ScriptPrices(const std::map<std::string, std::string>& prices) {
        auto* purchaser = Korvalde::Purchasing::Purchaser::Instance();
        auto& store = engine::PurchaseService::Get();
        std::vector<engine::ProductDefinition> definitions;
        for (const auto& product : purchaser->GetPurchasesInfo()) {
            definitions.push_back({product.Id, product.GetPlatformId(), engine::ProductType::Consumable});
            const auto price = prices.find(product.Id);
            store.SetStoreProduct(product.Id, {price == prices.end() ? "" : price->second, product.Id, "", "USD", 1.0});
        }
        store.Initialize(definitions, {});
        ASSERT_TRUE(store.CompleteInitialization());
        purchaser->OnInitialized(store);
    }

    // The player was seen online by the server within the last day.
    static void Verified() {
        engine::Prefs::Get().SetString(Korvalde::SavePrefs::SHA1("LastVerificationDate"),
                                       std::to_string(engine::text::DateTime::UtcNow().Ticks()));
    }

    void RegisterTemplates() {
        Korvalde::Content::RegisterHangarBarTemplates(Res());
        Korvalde::Content::RegisterCurrencyShopTemplates(Res());
    }

    static std::string Text(const engine::Ref<engine::ui::Text>& text) { return text ? text->GetText() : ""; }
};

}  // namespace shoptest
