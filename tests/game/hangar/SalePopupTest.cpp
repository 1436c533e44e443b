/*
 * Drives the starter offer through its static calls and its popup: who may get it, how long it
 * runs and what buying it grants. The offer rests on stored state, a shown flag under ShowedKey
 * and a start time under OfferStartKey, so the tests write those keys to put a player at a chosen
 * point. Showing the offer stores the start, CheckTime and TimeLeft follow from it, and a purchase
 * moves it two days back. Tests not about the loss rule set ShowedKey first, or the offer would
 * wait for a lost battle.
 */
#include "CurrencyShopFixture.h"
#include "engine/ui/Image.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/bars/HungarLeftBar.h"
#include "game/hangar/shops/SalePopup.h"
#include "game/hangar/shops/TankShopBoughtPopup.h"

#include <functional>
#include <vector>

namespace {

using engine::AdOutcome;
using engine::text::DateTime;
using engine::text::TimeSpan;
using shoptest::CurrencyShopTest;
using Stat = PlayerStatsCounter::StatType;

constexpr int64_t kHour = TimeSpan::TicksPerHour;

// A player the offer is for: past the tutorial, seen by the server today, driving the starter tank, with the
// offer's price known to the store.
class SalePopupTest : public CurrencyShopTest {
protected:
    SalePopupTest() { AsInTheHangar(); }

    // The hangar sets the currency shop up, which takes the purchaser's grants.
    void AsInTheHangar() {
        // Called again after Restart, so it must bring back the whole starting state, the list of
        // owned tanks included.
        Catalogue();
        Verified();
        StaticData::BoughtTanks = {StaticData::StarterTankID};
        ScriptPrices({{SalePopup::OfferName, "$0.99"}});
        AddScreenController();
        Korvalde::UI::ScreenController::Init<ShopWindow>();
    }

    // A loss is a battle started with no win added to match it; there is no count of losses to
    // raise.
    static void LoseABattle() { PlayerStatsCounter::AddStat(Stat::DeathMatchStart, 1.0f); }
    // Gives 0 when no start is stored, so a test that must tell a missing key from a stored value
    // asks HasKey instead.
    static int64_t OfferStart() { return Korvalde::SavePrefs::Get<int64_t>(SalePopup::OfferStartKey, 0, true); }
    static bool PopupShown() { return SalePopup::Instance() && SalePopup::Instance()->GetNode()->ActiveInHierarchy(); }
};

// Each case but the first changes one thing in a player who qualifies, so a wrong answer points at
// a single condition. Owning tank 0 beside the starter tank does not rule the player out, while
// owning tank 3 does.
TEST_F(SalePopupTest, WhoTheOfferIsFor) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool available;
    };
    const std::vector<Case> cases{
        {"the player it is for", [] {}, true},
        {"owns the two starter tanks",
         [] {
             StaticData::BoughtTanks = {0, StaticData::StarterTankID};
         },
         true},
        {"owns tank 3",
         [] {
             StaticData::BoughtTanks = {StaticData::StarterTankID, 3};
         },
         false},
        {"no price from the store", [this] { ScriptPrices({}); }, false},
        {"tutorial not over", [] { SetStep(12); }, false},
        {"the hangar tutorial runs", [] { TutorialProgress::hungarActive = true; }, false},
        {"not seen by the server for a day",
         [] { engine::Prefs::Get().DeleteKey(Korvalde::SavePrefs::SHA1("LastVerificationDate")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shown once before: the loss rule is passed.
        engine::Prefs::Get().SetInt(SalePopup::ShowedKey, 1);
        c.change();
        EXPECT_EQ(SalePopup::CheckAvaible(), c.available);
        // Puts back everything that a case may have changed, whichever case ran. Without it a
        // refusal in one case would carry over and hide the result of the next.
        TutorialProgress::hungarActive = false;
        SetStep(13);
        StaticData::BoughtTanks = {StaticData::StarterTankID};
        ScriptPrices({{SalePopup::OfferName, "$0.99"}});
        Verified();
    }
}

// ShowedKey stays unset here, which brings the loss rule in. Taking battles started less battles
// won, the first look keeps 1 - 0 = 1 and the second finds the same 1. A battle started and won
// gives 2 - 1 = 1, still no more. The next loss gives 3 - 1 = 2, above the kept 1, and the offer
// opens.
TEST_F(SalePopupTest, NeverShownBeforeTheOfferWaitsForABattleNotWonSinceTheFirstLook) {
    LoseABattle();
    EXPECT_FALSE(SalePopup::CheckAvaible()) << "the first look of a run only counts";
    EXPECT_FALSE(SalePopup::CheckAvaible()) << "nothing lost since";
    PlayerStatsCounter::AddStat(Stat::DeathMatchStart, 1.0f);
    PlayerStatsCounter::AddStat(Stat::DeathMatchWon, 1.0f);
    EXPECT_FALSE(SalePopup::CheckAvaible()) << "a battle won";
    LoseABattle();
    EXPECT_TRUE(SalePopup::CheckAvaible());
    EXPECT_TRUE(SalePopup::CheckAvaible()) << "the count it compares with stays";
}

TEST_F(SalePopupTest, TheOfferShowsTheBundleAndStartsItsDay) {
    engine::Prefs::Get().SetInt(SalePopup::ShowedKey, 1);
    SalePopup::ShowStatic("hungar");
    Frames(30);
    ASSERT_TRUE(PopupShown());
    EXPECT_TRUE(SalePopup::Showed());
    SalePopup* popup = SalePopup::Instance();
    EXPECT_EQ(Text(popup->packName), "Starter offer");
    EXPECT_EQ(Text(popup->moneyText), "150000");
    EXPECT_EQ(Text(popup->crystalText), "550");
    EXPECT_EQ(Text(popup->tankText), Localizator::s(TankParamsList::GetTank(5).Name));
    EXPECT_EQ(popup->tank->GetSprite(), TankParamsList::GetTank(5).Icon);
    EXPECT_EQ(Text(popup->buttonPrice), "$0.99");
    // Equality to the tick needs a game clock that stands still while the 30 frames run.
    EXPECT_EQ(OfferStart(), DateTime::UtcNow().Ticks());
}

TEST_F(SalePopupTest, WithoutAPriceTheOfferNeverShowsAndItsDayNeverStarts) {
    ScriptPrices({});
    engine::Prefs::Get().SetInt(SalePopup::ShowedKey, 1);
    SalePopup::ShowStatic("hungar");
    SalePopup::ShowStatic("button");
    Frames(2);
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(SalePopup::Showed());
    // Asks for the key itself, since OfferStart would give 0 both for no start and for a stored
    // zero.
    EXPECT_FALSE(Korvalde::SavePrefs::HasKey(SalePopup::OfferStartKey, true));
}

// The day is 24 hours from the stored start. Started 23 hours ago it has 1 hour left and the
// button shows 01:00:00; started 25 hours ago it has -1 hour left, and both the button and the
// popup stay away.
TEST_F(SalePopupTest, TheOffersDayRunsOnTheGameClockAndTheLeftBarFollowsIt) {
    engine::Prefs::Get().SetInt(SalePopup::ShowedKey, 1);
    engine::Node* barNode = engine::Node::Create("HungarLeftBar");
    auto* bar = barNode->AddComponent<HungarLeftBar>();
    bar->saleButton.Reset(engine::Node::Create("SaleButton", barNode));
    bar->saleButtonTimer.Reset(bar->saleButton->AddComponent<engine::ui::Text>());
    struct Case {
        int hoursAgo;
        bool runs;
        const char* left;
    };
    for (const Case& c : {Case{23, true, "01:00:00"}, Case{25, false, ""}}) {
        SCOPED_TRACE(c.hoursAgo);
        Korvalde::SavePrefs::Set<int64_t>(SalePopup::OfferStartKey, DateTime::UtcNow().Ticks() - c.hoursAgo * kHour,
                                          true);
        EXPECT_EQ(SalePopup::CheckTime(), c.runs);
        // TimeLeft goes below zero once the day is over and is not cut off at zero: 24 - 25 = -1.
        EXPECT_NEAR(SalePopup::TimeLeft().TotalHours(), 24.0 - c.hoursAgo, 1e-6);
        // Emptied so that the text read below must have been written by the bar in this pass.
        bar->saleButtonTimer->SetText("");
        bar->Refresh();
        RunFor(1.0f);
        EXPECT_EQ(bar->saleButton->ActiveSelf(), c.runs);
        if (c.runs) {
            EXPECT_EQ(bar->saleButtonTimer->GetText(), c.left);
        }
        SalePopup::ShowStatic("button");
        Frames(2);
        EXPECT_EQ(PopupShown(), c.runs);
        // The popup outlives the pass, so it is closed at once; left open, it would make the ended
        // offer look shown.
        if (SalePopup::Instance()) SalePopup::Instance()->InstantHide();
    }
}

// The bundle adds 150000 silver and 550 crystals: 1000 becomes 151000 and 10 becomes 560. The
// second case checks that tank 5 is not listed twice when the player already owns it at the time
// of the purchase.
TEST_F(SalePopupTest, BuyingGrantsTheBundleOnceAndEndsTheOfferForGood) {
    struct Case {
        const char* name;
        std::vector<int32_t> owned;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {"starter tank only", {StaticData::StarterTankID}, {StaticData::StarterTankID, 5}},
        {"tank 5 got while the offer showed", {StaticData::StarterTankID, 5}, {StaticData::StarterTankID, 5}},
    };
    engine::Prefs::Get().SetInt(SalePopup::ShowedKey, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left an ended start behind, which would keep the popup from opening.
        Korvalde::SavePrefs::DeleteKey(SalePopup::OfferStartKey, true);
        PlayerInfo::Set(PlayerInfo::Param::Money, 1000.0f);
        PlayerInfo::Set(PlayerInfo::Param::PremiumMoney, 10.0f);
        // The count grows from case to case, so the check below is for one more than this and not
        // for a fixed number.
        const int32_t inapps = StaticData::InappDone;
        SalePopup::ShowStatic("hungar");
        Frames(30);
        ASSERT_TRUE(PopupShown());
        // Set only once the popup is up, since the second case is about a tank that arrives while
        // the offer is open.
        StaticData::BoughtTanks = c.owned;
        Watch(SalePopup::Instance(), AdOutcome::Completed);
        EXPECT_FLOAT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 151000.0f);
        EXPECT_FLOAT_EQ(PlayerInfo::Get(PlayerInfo::Param::PremiumMoney), 560.0f);
        EXPECT_EQ(StaticData::BoughtTanks, c.after);
        EXPECT_EQ(StaticData::InappDone, inapps + 1);
        // The offer is ended by a start in the past, not by removing the key: 24 - 48 leaves -24
        // hours, so CheckTime is false now and still false after the restart.
        EXPECT_EQ(OfferStart(), DateTime::UtcNow().Ticks() - 48 * kHour);
        EXPECT_FALSE(SalePopup::CheckTime());
        EXPECT_LT(SalePopup::TimeLeft(), TimeSpan::Zero());
        // The confirmation stays until its button, which closes the offer too.
        TankShopBoughtPopup* confirmation = SalePopup::Instance()->tankBoughtPopup.Get();
        ASSERT_TRUE(confirmation && confirmation->GetNode()->ActiveInHierarchy());
        // Three seconds with no input show that the confirmation does not close by itself.
        Rt().RunForReal(3.0f);
        ASSERT_TRUE(confirmation->GetNode()->ActiveInHierarchy());
        confirmation->Hide();
        Rt().RunForReal(1.0f);
        EXPECT_FALSE(PopupShown());
        // A new process on the same store finds the bundle and the ended offer.
        Restart();
        EXPECT_FLOAT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 151000.0f);
        EXPECT_EQ(StaticData::BoughtTanks, c.after);
        EXPECT_FALSE(SalePopup::CheckTime());
        // The restarted game needs the shop and its prices again, and the next case a player who
        // owns just the starter tank.
        AsInTheHangar();
    }
}

}  // namespace
