// A returning player short of silver for a technology, played through the screens with a finger: the technology
// shop sends them to the currency shop's silver page, videos pay for a pack, the technology is bought, and the next
// run of the game finds the pack's silver, the purchase and the video counters on the device.
#include "HangarFlowScenarioFixture.h"

#include "engine/core/Find.h"
#include "engine/platform/AdvertisingService.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/battle/display/HungarUpperIndicator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/hangar/rewards/MoneyGainWindow.h"
#include "game/hangar/rewards/MoneyMoveToAnimation.h"
#include "game/hangar/shops/ShopItemField.h"
#include "game/hangar/shops/ShopVideoPack.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/hangar/shops/ShopWindowPurchasesList.h"
#include "game/hangar/technologies/TechnoInfo.h"
#include "game/hangar/technologies/TechnoWindow.h"
#include "game/interface/ScreenController.h"

namespace hangarflow {
namespace {

using Param = PlayerInfo::Param;

template <class T>
T* Live() {
    return engine::FindObjectOfType<T>();
}

bool ShopOnTop() {
    auto* shop = dynamic_cast<ShopWindow*>(Korvalde::UI::ScreenController::GetCurrentScreen());
    return shop && shop->GetNode()->ActiveInHierarchy();
}

TEST_F(HangarFlowScenarioTest, AReturningPlayerShortOfSilverEarnsAPackWithVideosAndBuysTheTechnology) {
    StoreOnDevice({.level = 5,
                   .money = 100.0f,
                   .crystals = 20.0f,
                   .fuel = 5.0f,
                   .experience = 0.0f,
                   .lastFuelSecondsAgo = std::nullopt});
    ASSERT_TRUE(StartUpToTheHangar());
    ASSERT_TRUE(TapWhenShown("OkButton", 3.0f));
    ASSERT_TRUE(TapWhenShown("TechnoButton", 3.0f));

    // The armour card costs 400 silver: more than the player holds.
    TechnoWindow* techno = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (techno = Live<TechnoWindow>()) != nullptr; }, 2.0f));
    engine::Node* armorCard = nullptr;
    ASSERT_TRUE(RunUntil([&] { return OnTop(armorCard = FindShown("Card0", techno->GetNode())); }, 2.0f));
    auto* card = armorCard->GetComponent<TechnoInfo>();
    ASSERT_TRUE(Tap(armorCard));
    ASSERT_TRUE(RunUntil([&] { return OnTop(card->buyButton.Get()); }, 2.0f));
    ASSERT_TRUE(Tap(card->buyButton.Get()));
    EXPECT_FALSE(StaticData::TechnologyDelivery.has_value());
    ASSERT_TRUE(RunUntil(ShopOnTop, 2.0f)) << "sent to the currency shop";
    ShopWindow* shop = ShopWindow::Instance();
    EXPECT_EQ(shop->CurrentType(), ShopWindow::ShopType::Money);

    // The second silver pack costs three videos; each tap plays one to its end.
    const ShopWindowPurchases& pack = ShopWindowPurchasesList::Purchases.at(1);
    ASSERT_EQ(pack.Type, ShopWindowPurchases::PurchaseType::Money);
    ASSERT_EQ(pack.AdTimes, 3);
    engine::Node* element = FindShown("Pack1", shop->GetNode());
    ASSERT_TRUE(element);
    auto* field = element->GetComponent<ShopItemField>();
    EXPECT_EQ(field->PriceText->GetText(), "3 VIDEOS");
    for (int watched = 1; watched <= 3; ++watched) {
        SCOPED_TRACE(watched);
        ASSERT_TRUE(RunUntil([&] { return Tap(FindShown("BuyButton", element)); }, 2.0f));
        const int32_t expected = watched % 3;
        ASSERT_TRUE(RunUntil(
            [&] { return ShopVideoPack::Watched(pack.ID) == expected && engine::Application::IsFocused(); }, 6.0f));
        if (watched < 3) {
            EXPECT_EQ(field->PriceText->GetText(), watched == 1 ? "2 VIDEOS" : "FREE");
            EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), 100.0f);
        }
    }
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), 100.0f + pack.Value);
    EXPECT_EQ(field->PriceText->GetText(), "3 VIDEOS");
    // The reward window presents the grant, and silver coins fly from it to the shop's silver counter.
    ASSERT_TRUE(RunUntil([] { return MoneyGainWindow::Instance() && MoneyGainWindow::Instance()->isActive(); }, 1.0f));
    EXPECT_EQ(MoneyGainWindow::Instance()->CountText->GetText(), engine::text::FormatNumber(pack.Value, "F0"));
    const auto flying = [] {
        MoneyMoveToAnimation* overlay = MoneyMoveToAnimation::Instance();
        if (!overlay) return 0;
        int shown = 0;
        for (const auto& image : overlay->Images)
            if (image && image->GetNode()->ActiveInHierarchy()) ++shown;
        return shown;
    };
    ASSERT_TRUE(RunUntil([&] { return flying() > 0; }, 5.0f)) << "coins take off";
    EXPECT_TRUE(RunUntil([] { return !MoneyGainWindow::Instance() || !MoneyGainWindow::Instance()->isActive(); }, 8.0f))
        << "the window goes when it has counted down";
    EXPECT_EQ(shop->MoneyIndicator->Text->GetText(), engine::text::FormatNumber(100.0f + pack.Value, "F0"));
    EXPECT_EQ(engine::AdvertisingService::Get().History().size(), 3u);
    // One video more towards the largest pack, to be found by the next run.
    ASSERT_TRUE(TapWhenShown("BuyButton", 2.0f, FindShown("Pack2", shop->GetNode())));
    ASSERT_TRUE(RunUntil([] { return ShopVideoPack::Watched(2) == 1 && engine::Application::IsFocused(); }, 6.0f));

    // Back to the technology shop, where the silver now pays for the armour.
    ASSERT_TRUE(TapWhenShown("BackButton", 3.0f, shop->GetNode()));
    ASSERT_TRUE(RunUntil([&] { return OnTop(card->buyButton.Get()) || Tap(armorCard); }, 3.0f));
    ASSERT_TRUE(RunUntil([&] { return OnTop(card->buyButton.Get()); }, 2.0f));
    ASSERT_TRUE(Tap(card->buyButton.Get()));
    ASSERT_TRUE(StaticData::TechnologyDelivery.has_value());
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), 100.0f + pack.Value - 400.0f);

    // The next run of the game on the same device.
    LoadStoreAgain();
    EXPECT_FLOAT_EQ(PlayerInfo::Get(Param::Money), 100.0f + pack.Value - 400.0f);
    ASSERT_TRUE(StaticData::TechnologyDelivery.has_value());
    EXPECT_EQ(StaticData::TechnologyDelivery->Key, 0);
    EXPECT_EQ(ShopVideoPack::Watched(pack.ID), 0);
    EXPECT_EQ(ShopVideoPack::Watched(2), 1);
}

}  // namespace
}  // namespace hangarflow
