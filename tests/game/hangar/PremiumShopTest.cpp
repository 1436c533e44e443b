/*
 * Checks which premium packs the shop offers and how a pack turns into premium time. The premium
 * tutorial decides the selection: before its end the first three packs show with the store pack
 * locked, afterwards only the store packs do. Video packs are granted by the shop once enough
 * videos were watched, while store packs go through the purchaser and the currency shop. The tests
 * load a catalogue and set the connection and tutorial state first, because the shop reads them
 * when it opens.
 */
#include "CurrencyShopFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/player/TutorialProgress.h"
#include "game/hangar/bars/HungarBottomBar.h"
#include "game/hangar/shops/PremiumShopItemField.h"
#include "game/hangar/shops/PremiumShopWindow.h"
#include "game/hangar/shops/TankShopBoughtPopup.h"
#include "game/interface/AnimatedButton.h"
#include "game/tutorials/HungarTutorial.h"

#include <vector>

namespace {

using engine::AdOutcome;
using shoptest::CurrencyShopTest;

// Five premium packs: video, store, video, store, store.
const char* kFivePremiumPacks = R"({"purchases": [
  {"Name": "premium_video", "ID": 0, "AdVideo": true, "Icon": "icon_premium", "Type": "PremiumAccaunt", "Value": 24,
   "AdTimes": 2, "Description": ["premium_desc_fuel", "premium_desc_reward"]},
  {"Name": "premium_1_day", "ID": 1, "AdVideo": false, "Icon": "icon_premium", "Type": "PremiumAccaunt", "Value": 24,
   "Description": ["premium_desc_fuel"]},
  {"Name": "premium_video_2", "ID": 2, "AdVideo": true, "Icon": "icon_premium", "Type": "PremiumAccaunt", "Value": 6,
   "AdTimes": 1},
  {"Name": "premium_7_days", "ID": 3, "AdVideo": false, "Icon": "icon_premium", "Type": "PremiumAccaunt", "Value": 168},
  {"Name": "premium_30_days", "ID": 4, "AdVideo": false, "Icon": "icon_premium", "Type": "PremiumAccaunt", "Value": 720}
]})";

// Lives outside the fixture so that the hook, a lambda without captures, can count into it. The
// test that uses it sets it back to zero first.
int checkUpdates = 0;

class PremiumShopTest : public CurrencyShopTest {
protected:
    // The hook and the tutorial state are static, so a test that replaced them would otherwise
    // change the tests after it.
    ~PremiumShopTest() override {
        TutorialProgress::checkUpdate = &HungarTutorial::CheckUpdate;
        HungarTutorial::State = HungarTutorial::TutorialState::Default;
    }

    PremiumShopWindow* OpenPremium() {
        // The navigation is created only if the test has none yet. The offline test brings its
        // own, with the hangar already showing, and must keep it.
        if (!Korvalde::UI::ScreenController::GetInstance()) AddScreenController();
        Korvalde::UI::ScreenController::Show<PremiumShopWindow>();
        Frames(2);
        return PremiumShopWindow::Instance();
    }

    static std::vector<int32_t> ShownIds(const PremiumShopWindow& shop) {
        std::vector<int32_t> ids;
        for (const auto& element : shop.Elements())
            if (element->GetNode()->ActiveSelf()) ids.push_back(element->Id());
        return ids;
    }

    // Both values are set together, as the shop is to see a running tutorial that stands at its
    // premium step.
    static void InPremiumTutorial(bool on) {
        HungarTutorial::isActive = on;
        HungarTutorial::State = on ? HungarTutorial::TutorialState::Premium : HungarTutorial::TutorialState::Default;
    }
};

TEST_F(PremiumShopTest, BeforeThePremiumTutorialEndsTheFirstThreePacksShowWithTheStorePacksLocked) {
    Catalogue(kFivePremiumPacks);
    Online();
    PremiumShopWindow* shop = OpenPremium();
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->Elements().size(), 3u);
    EXPECT_EQ(ShownIds(*shop), (std::vector<int32_t>{0, 1, 2}));
    const auto& elements = shop->Elements();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Packs 0 and 2 are videos and pack 1 is a store pack, so only the middle one is dimmed
        // and refuses taps.
        const bool locked = i == 1;
        EXPECT_EQ(elements[i]->Locked(), locked);
        EXPECT_FLOAT_EQ(elements[i]->GetNode()->GetComponent<engine::ui::CanvasGroup>()->Alpha(), locked ? 0.6f : 1.0f);
        EXPECT_EQ(elements[i]->button->interactable(), !locked);
        EXPECT_EQ(elements[i]->selfButton->interactable(), !locked);
    }
    EXPECT_EQ(shop->tutorialWave->Parent(), elements[2]->GetNode()) << "on the last video pack of the three";
    EXPECT_FALSE(shop->tutorialWave->ActiveSelf()) << "until the tutorial shows it";
    shop->ShowTutorWave(true);
    EXPECT_TRUE(shop->tutorialWave->ActiveSelf());

    EXPECT_EQ(Text(elements[0]->nameText), "PREMIUM_VIDEO") << "a key without a translation stands as it is";
    // The price of a video pack is the number of videos still to watch, here both of its two.
    EXPECT_EQ(Text(elements[0]->priceText), "2 VIDEO");
    EXPECT_EQ(Text(elements[0]->descriptionText[1]), "DOUBLE SILVER AND EXPERIENCE");
    // No store price was scripted for this pack. It also has a single description, so the second
    // line is hidden rather than left blank.
    EXPECT_EQ(Text(elements[1]->priceText), "NO PRICE");
    EXPECT_FALSE(elements[1]->descriptionText[1]->GetNode()->ActiveSelf());

    // A tap on a locked pack asks for nothing.
    elements[1]->Buy();
    // Leaves time for a request to reach the vendor, so that an empty history means none was sent.
    Rt().RunForReal(1.5f);
    EXPECT_TRUE(Vendor().History().empty());
}

TEST_F(PremiumShopTest, AfterThePremiumTutorialOnlyTheStorePacksShowUnlocked) {
    Catalogue(kFivePremiumPacks);
    Online();
    Korvalde::SavePrefs::SetInt("PremiumTutorial_complete", 1, false);
    // Only pack 3 gets a price. It is the second element here, because the list now holds packs 1,
    // 3 and 4.
    ScriptPrices({{"premium_7_days", "$4.99"}});
    PremiumShopWindow* shop = OpenPremium();
    EXPECT_EQ(ShownIds(*shop), (std::vector<int32_t>{1, 3, 4}));
    for (const auto& element : shop->Elements())
        EXPECT_FALSE(element->Locked());
    EXPECT_EQ(Text(shop->Elements()[1]->priceText), "$4.99");
    EXPECT_FALSE(shop->tutorialWave->ActiveSelf());

    // Without store packs nothing is left to show.
    ShopWindowPurchasesList::ResetForTests();
    Catalogue(R"({"purchases": [{"Name": "v", "ID": 0, "AdVideo": true, "Type": "PremiumAccaunt", "Value": 1}]})");
    shop->Refresh();
    EXPECT_TRUE(ShownIds(*shop).empty());
}

TEST_F(PremiumShopTest, AVideoPackOfTwoVideosIsGrantedByTheSecondAndAdvancesThePremiumTutorial) {
    Catalogue(kFivePremiumPacks);
    InPremiumTutorial(true);
    checkUpdates = 0;
    TutorialProgress::checkUpdate = [] { ++checkUpdates; };
    PremiumShopWindow* shop = OpenPremium();
    ASSERT_TRUE(shop && shop->GetNode()->ActiveSelf()) << "offline, the premium tutorial still opens the shop";
    PremiumShopItemField* video = shop->Elements()[0].Get();
    // The first video only lowers the count from 2 to 1, and a skipped one leaves it there. The
    // next completed video grants the pack, returns the label to 2 and clears the stored progress,
    // so the pack can be earned again.
    Watch(video, AdOutcome::Completed);
    EXPECT_EQ(Text(video->priceText), "1 VIDEO");
    EXPECT_FALSE(StaticData::IsPremium());
    EXPECT_EQ(checkUpdates, 0);
    Watch(video, AdOutcome::Skipped);
    EXPECT_EQ(Text(video->priceText), "1 VIDEO");
    Watch(video, AdOutcome::Completed);
    // The allowance of 0.02 hours, or 72 seconds, covers the time that runs while the videos play.
    EXPECT_NEAR(StaticData::PremiumTime().TotalHours(), 24.0, 0.02);
    EXPECT_EQ(checkUpdates, 1) << "told after the premium time was added";
    EXPECT_EQ(Text(video->priceText), "2 VIDEO");
    EXPECT_EQ(ShopVideoPack::Watched(0), 0);
    EXPECT_EQ(StaticData::InappDone, 0) << "a video pack is no store purchase";
    ASSERT_TRUE(shop->boughtPopup);
    EXPECT_TRUE(shop->boughtPopup->GetNode()->ActiveInHierarchy()) << "the grant is confirmed";
    Rt().RunForReal(3.5f);
    EXPECT_FALSE(shop->boughtPopup->GetNode()->ActiveInHierarchy()) << "and the confirmation goes by itself";
}

TEST_F(PremiumShopTest, OfflineOutsideThePremiumTutorialTheShopStaysShutAndTheHangarShows) {
    Catalogue(kFivePremiumPacks);
    AddScreenController();
    // The bottom bar is opened first so that there is a screen to remain on when the premium shop
    // refuses to open.
    Korvalde::UI::ScreenController::Show<HungarBottomBar>();
    Frames(2);
    OpenPremium();
    EXPECT_EQ(PopupTitle(), "No connection");
    EXPECT_TRUE(dynamic_cast<HungarBottomBar*>(Korvalde::UI::ScreenController::GetCurrentScreen()));
    // The window does get created; what must not happen is that it becomes visible.
    ASSERT_TRUE(PremiumShopWindow::Instance());
    EXPECT_FALSE(PremiumShopWindow::Instance()->GetNode()->ActiveInHierarchy());
}

TEST_F(PremiumShopTest, AStorePackIsBoughtThroughThePurchaserAndGrantedThroughTheCurrencyShop) {
    Catalogue(kFivePremiumPacks);
    Online();
    Korvalde::SavePrefs::SetInt("PremiumTutorial_complete", 1, false);
    PremiumShopWindow* shop = OpenPremium();
    ASSERT_TRUE(ShopWindow::Instance()) << "the premium shop sets the currency shop up for the purchaser's callbacks";
    // Given in seconds, so 36000 stands for 10 hours. A purchase adds to what is left instead of
    // replacing it.
    StaticData::SetPremium(10.0f * 3600.0f);
    // With the tutorial complete, element 0 is the store pack of 24 hours, so this runs a purchase
    // and not a video. It therefore raises InappDone, which a video pack leaves at 0.
    Watch(shop->Elements()[0].Get(), AdOutcome::Completed);
    EXPECT_NEAR(StaticData::PremiumTime().TotalHours(), 34.0, 0.02) << "24 hours on top of the 10 left";
    EXPECT_EQ(StaticData::InappDone, 1);
    EXPECT_TRUE(shop->boughtPopup->GetNode()->ActiveInHierarchy());
}

}  // namespace
