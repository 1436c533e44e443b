// The premium tutorial as a returning player of level 7 meets it in the real hangar, offline, tapping what the
// tutorial points at and watching the videos of the pack it highlights.
#include "tests/game/hangar/HangarFlowScenarioFixture.h"

#include "engine/core/Find.h"
#include "engine/platform/AdvertisingService.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/store/SavePrefs.h"
#include "game/hangar/notices/NewInUpdateWindow.h"
#include "game/hangar/shops/PremiumShopItemField.h"
#include "game/hangar/shops/PremiumShopWindow.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/HungarTutorial.h"
#include "game/tutorials/HungarTutorialContainer.h"

#include <string>

namespace hangarflow {
namespace {

class PremiumTutorial : public HangarFlowScenarioTest {
protected:
    static HungarTutorial& Tutorial() { return *HungarTutorial::instantiate; }
    static int32_t Step() { return HungarTutorial::instantiate ? HungarTutorial::instantiate->Step() : -1; }
    static TutorialMessage& Message() { return *Tutorial().container->TutorialMessage; }
    static bool MessageShows(const char* key) { return Message().IsShown() && Message().Text() == Localizator::s(key); }
    bool StepReached(int32_t step, float seconds = 5.0f) {
        return RunUntil([step] { return Step() == step; }, seconds);
    }
    // Waits for the message box to be up with that text, then taps it away.
    bool CloseMessage(const char* key) {
        if (!RunUntil([key] { return MessageShows(key) && OnTop(Message().GetNode()); }, 5.0f)) return false;
        return Tap(Message().GetNode());
    }
    static engine::Node* Shop() {
        return PremiumShopWindow::Instance() ? PremiumShopWindow::Instance()->GetNode() : nullptr;
    }
    static engine::Node* VideoPack() { return PremiumShopWindow::Instance()->Elements().front()->GetNode(); }

    // From the hangar's start to the pack's highlight in the open shop.
    void WalkToTheHighlight() {
        ReturningPlayer player;
        player.level = 7;
        StoreOnDevice(player);
        ASSERT_TRUE(StartUpToTheHangar());
        ASSERT_FALSE(DataBasePing::IsOnline());
        ASSERT_EQ(Step(), 21);
        EXPECT_EQ(HungarTutorial::State, HungarTutorial::TutorialState::Premium);
        EXPECT_FALSE(Tutorial().FightButton->interactable());
        // A returning player first sees what is new in this version, over the tutorial's message.
        ASSERT_TRUE(NewInUpdateWindow::Instance());
        ASSERT_TRUE(TapWhenShown("OkButton", 3.0f, NewInUpdateWindow::Instance()->GetNode()));
        ASSERT_TRUE(CloseMessage("PremiumTutorial_message0"));
        ASSERT_TRUE(StepReached(22));
        OpenTheShop();
    }
    void OpenTheShop() {
        ASSERT_TRUE(Tutorial().PremiumButtonWave);
        EXPECT_TRUE(Tutorial().PremiumButtonWave->ActiveInHierarchy());
        ASSERT_TRUE(TapWhenShown("PremButton", 2.0f)) << "the premium button shows while the tutorial points there";
        ASSERT_TRUE(StepReached(23)) << "the shop opens offline during the tutorial";
        EXPECT_FALSE(Tutorial().PremiumButtonWave->ActiveInHierarchy());
        ASSERT_TRUE(CloseMessage("PremiumTutorial_message1"));
        ASSERT_TRUE(StepReached(24));
        ASSERT_TRUE(Shop() && Shop()->ActiveInHierarchy());
        engine::Node* wave = PremiumShopWindow::Instance()->tutorialWave.Get();
        EXPECT_TRUE(wave->ActiveInHierarchy());
        EXPECT_EQ(wave->Parent(), VideoPack());
    }
    // One tap on the video pack's button and the scripted video played to its end.
    bool WatchVideo() {
        engine::AdvertisingService::Get().ScriptNext({engine::AdOutcome::Completed, 1.0f});
        if (!Tap(FindShown("BuyButton", VideoPack()))) return false;
        RunUntil([] { return false; }, 2.0f);
        return true;
    }
};

TEST_F(PremiumTutorial, ALevelSevenPlayerIsLedToThePremiumShopAndGetsPremiumFromItsVideoPack) {
    WalkToTheHighlight();
    ASSERT_EQ(Step(), 24);
    const int32_t videoPack = PremiumShopWindow::Instance()->Elements().front()->Id();
    const int32_t adTimes = 2;  // the shipped video pack's count
    for (int32_t i = 0; i < adTimes; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Step(), 24) << "no premium before the last video";
        ASSERT_TRUE(WatchVideo());
    }
    ASSERT_TRUE(StepReached(25));
    EXPECT_TRUE(StaticData::IsPremium());
    EXPECT_FALSE(PremiumShopWindow::Instance()->tutorialWave->ActiveSelf());
    ASSERT_TRUE(CloseMessage("PremiumTutorial_message2"));
    ASSERT_TRUE(StepReached(26));

    EXPECT_EQ(Korvalde::SavePrefs::GetInt("PremiumTutorial_complete", 0, false), 1);
    EXPECT_FALSE(HungarTutorial::isActive);
    EXPECT_EQ(HungarTutorial::State, HungarTutorial::TutorialState::Default);
    for (const auto* button : {&Tutorial().FightButton, &Tutorial().GarageButton, &Tutorial().TechnoButton,
                               &Tutorial().ShopButton, &Tutorial().BackButton}) {
        ASSERT_TRUE(*button);
        EXPECT_TRUE((*button)->interactable());
    }
    const PremiumShopItemField& first = *PremiumShopWindow::Instance()->Elements().front();
    EXPECT_NE(first.Id(), videoPack) << "the shop shown again lists the store packs";
    EXPECT_FALSE(first.Locked());

    // The next visit leaves the premium part alone.
    Tutorial().Init();
    EXPECT_FALSE(HungarTutorial::isActive);
}

TEST_F(PremiumTutorial, LeavingTheShopBeforePremiumRunsPointsToItsButtonAgain) {
    WalkToTheHighlight();
    ASSERT_EQ(Step(), 24);
    ASSERT_TRUE(Tap(FindShown("BackButton", Shop())));
    ASSERT_TRUE(StepReached(22));
    EXPECT_FALSE(Shop()->ActiveInHierarchy());
    OpenTheShop();
    EXPECT_EQ(Step(), 24);
}

}  // namespace
}  // namespace hangarflow
