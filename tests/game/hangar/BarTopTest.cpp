/*
 * Checks the hangar's top bar: the premium text and look of the name field, the Back button, the
 * level and experience, and the way into the settings. The fixture puts the static player state at
 * known values, and a test changes it, has the bar refresh and then reads the widgets. Tests that
 * depend on the current screen call Home() before TopBar(), because Home() is what adds the screen
 * controller. Frames() gives screen changes and per-frame refreshes the time they need.
 */
#include "TankShopFixture.h"
#include "engine/platform/AdvertisingService.h"
#include "game/content/HangarBarTemplates.h"
#include "game/content/ProfileTemplates.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Localizator.h"
#include "game/core/server/DataBasePing.h"
#include "game/hangar/bars/HungarBottomBar.h"
#include "game/hangar/bars/HungarTopBar.h"
#include "game/hangar/bars/HungarTopBarNameField.h"
#include "game/hangar/settings/SettingsWindow.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/interface/AnimatedButton.h"
#include "game/shared/NameTextField.h"
#include "game/tutorials/HungarTutorial.h"

#include <string>

namespace {

using engine::text::TimeSpan;
using shoptest::ShopTest;

// The hangar's bars over the shop fixture, under a screen controller that opens the bottom bar first.
class BarTopTest : public ShopTest {
protected:
    // Templates are registered before a test can instantiate a screen by its path. The values
    // below are static and outlive a test, so each test has to start from the same ones.
    BarTopTest() {
        Korvalde::Content::RegisterHangarBarTemplates(Res());
        Korvalde::Content::RegisterProfileTemplates(Res());
        HungarTutorial::isActive = false;
        StaticData::PremiumLeft = 0.0f;
        StaticData::PlayerParams.Name = "Tanker";
    }
    // The flag is static, so it is cleared here too in case a test ends early while it is still
    // set.
    ~BarTopTest() override { HungarTutorial::isActive = false; }

    // Init() is called by hand, but Show() is left to the tests, since some of them need only the
    // built widgets.
    HungarTopBar* TopBar() {
        engine::Node* node = Res().Instantiate("Screens/HungarTopBar");
        auto* bar = node->GetComponent<HungarTopBar>();
        bar->Init();
        return bar;
    }
    // Frames run after the controller is added and again after Show(), so the change of screen is
    // over before the current screen is read. The result is null if some other type of screen is
    // current.
    HungarBottomBar* Home() {
        AddScreenController();
        Frames(2);
        Korvalde::UI::ScreenController::Show<HungarBottomBar>();
        Frames(30);
        return dynamic_cast<HungarBottomBar*>(Korvalde::UI::ScreenController::GetCurrentScreen());
    }
    // Expected texts are built through the localizer, so they do not depend on the wording of one
    // language.
    static std::string L(const char* key) { return Localizator::s(key); }
};

// From 24 hours on the text counts days, rounded up: 36 hours are 1.5 days and read 2, 49 hours
// read 3, and exactly 24 read 1 with the singular word. Below a day it is hours and minutes, below
// an hour minutes and seconds, the second number padded to two digits, so 5 minutes 7 seconds read
// 5:07. Zero and negative spans read as not active.
TEST_F(BarTopTest, ThePremiumTextCountsDaysThenHoursThenMinutes) {
    const struct {
        TimeSpan time;
        std::string text;
    } cases[] = {
        {TimeSpan::FromHours(36), L("premium") + " 2 " + L("days")},
        {TimeSpan::FromHours(24), L("premium") + " 1 " + L("day")},
        {TimeSpan::FromHours(49), L("premium") + " 3 " + L("days")},
        {TimeSpan::FromMinutes(90), L("premium") + " 1:30"},
        {TimeSpan(0, 23, 5, 0), L("premium") + " 23:05"},
        {TimeSpan(0, 0, 5, 7), L("premium") + " 5:07"},
        {TimeSpan::Zero(), L("premium_not_active")},
        {TimeSpan::FromSeconds(-30), L("premium_not_active")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HungarTopBarNameField::PremiumText(c.time), c.text) << c.time.TotalSeconds();
    // Guards the table above: if the localizer only handed back its keys, the expected texts would
    // be made of keys as well and could still match.
    EXPECT_NE(L("premium"), "premium") << "the key is translated";
}

TEST_F(BarTopTest, TheNameFieldWearsThePremiumLookWhilePremiumRuns) {
    HungarTopBar* bar = TopBar();
    HungarTopBarNameField* field = bar->PlayerName.Get();
    field->Refresh();
    EXPECT_EQ(field->name->text(), "Tanker");
    EXPECT_FALSE(field->crown->ActiveSelf());
    EXPECT_EQ(field->premiumStatusText->GetText(), L("premium_not_active"));

    StaticData::SetPremium(600.0f);
    // No frames are run in this test, so this call is what carries the changed premium time into
    // the widgets.
    field->RefreshTime();
    EXPECT_TRUE(field->premiumActive());
    EXPECT_TRUE(field->crown->ActiveSelf());
    EXPECT_EQ(field->premiumStatusText->GetColor(), field->premiumColor);
    EXPECT_EQ(field->name->TextComponent()->GetColor(), field->premiumColor);

    // Running out has to undo the whole look: the crown goes, and the two texts return to normal
    // colours that are kept in separate fields.
    StaticData::PremiumLeft = 0.0f;
    field->RefreshTime();
    EXPECT_FALSE(field->crown->ActiveSelf());
    EXPECT_EQ(field->premiumStatusText->GetColor(), field->statusNormalColor);
    EXPECT_EQ(field->name->TextComponent()->GetColor(), field->nameNormalColor);

    field->CheckOnlineStatus(true);
    EXPECT_EQ(field->onlineStatus->GetColor(), field->onlineStatusColor);
    // The first result came by a direct call. This one comes through the static event, so it also
    // shows that the field is listening to it.
    DataBasePing::OnCheck.Invoke(false);
    EXPECT_EQ(field->onlineStatus->GetColor(), field->offlineStatusColor);
}

TEST_F(BarTopTest, TheNameOnTheBarFollowsEveryChangeWithinAFrame) {
    StaticData::PlayerParams.Name.clear();
    HungarTopBar* bar = TopBar();
    bar->Show({});
    Frames(1);
    EXPECT_EQ(bar->PlayerName->name->text(), "");
    // A name given after the bar showed (the name screen's set-up, a rename) shows without another show.
    StaticData::PlayerParams.Name = "FrostBison24";
    Frames(1);
    EXPECT_EQ(bar->PlayerName->name->text(), "FrostBison24");
}

TEST_F(BarTopTest, BackLeadsHomeAndIsOffOnTheHomeScreenAndDuringTheTutorial) {
    HungarBottomBar* home = Home();
    ASSERT_NE(home, nullptr);
    HungarTopBar* bar = TopBar();
    bar->Show({});
    Frames(1);
    EXPECT_FALSE(bar->BackButton->interactable());

    Korvalde::UI::ScreenController::Show<TankShopWindow>();
    Frames(30);
    EXPECT_TRUE(bar->BackButton->interactable());
    HungarTutorial::isActive = true;
    // Setting the flag changes no screen, so the button is refreshed by hand with the screen that
    // is already current.
    bar->RefreshBackButton(Korvalde::UI::ScreenController::GetCurrentScreen());
    EXPECT_FALSE(bar->BackButton->interactable());
    HungarTutorial::isActive = false;

    // Called directly and not through the button, which was last refreshed as off.
    bar->Back();
    Frames(30);
    EXPECT_EQ(Korvalde::UI::ScreenController::GetCurrentScreen(), home);
    EXPECT_TRUE(home->GetNode()->ActiveInHierarchy());
    EXPECT_FALSE(bar->BackButton->interactable());
}

TEST_F(BarTopTest, ShowWritesTheLevelAndTheExperienceShare) {
    HungarTopBar* bar = TopBar();
    StaticData::PlayerParams.Level = 5;
    // The share is measured against the next level: at level 5, a quarter of ExpToLevel(6) has to
    // fill the bar to 0.25.
    PlayerInfo::Set(PlayerInfo::Param::Experience, Constants::ExpToLevel(6) / 4.0f);
    bar->Show({});
    EXPECT_EQ(bar->LevelText->GetText(), L("Lv") + ". 5");
    EXPECT_FLOAT_EQ(bar->ExpFill->FillAmount(), 0.25f);
}

TEST_F(BarTopTest, SettingsAskTheVendorForOneInterstitialThenOpen) {
    Home();
    HungarTopBar* bar = TopBar();
    // The service is shared and its history may already hold entries, so the test counts from the
    // present size and not from zero.
    const size_t before = engine::AdvertisingService::Get().History().size();
    bar->Settings();
    Frames(30);
    const auto& history = engine::AdvertisingService::Get().History();
    // This must stop the test on failure, because back() needs an entry to read. The exact count
    // also rules out a second request.
    ASSERT_EQ(history.size(), before + 1);
    EXPECT_EQ(history.back().format, engine::AdFormat::Interstitial);
    EXPECT_EQ(history.back().placement, HungarTopBar::SettingsPlacement);
    ASSERT_NE(SettingsWindow::Instance(), nullptr);
    EXPECT_TRUE(SettingsWindow::Instance()->GetNode()->ActiveInHierarchy());
}

}  // namespace
