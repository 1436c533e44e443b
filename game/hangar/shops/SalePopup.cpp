/*
 * Decides when the starter offer may appear, shows it, and grants its bundle. ShowStatic passes
 * through CheckAvaible and CheckTime, then fills and shows a popup that is created on first need.
 * Buy only starts the purchase; balances and tanks change in Bought, which also works with no
 * popup open. The offer's day lives in the save store and the shown flag in the engine's
 * preferences, while the loss count and `showed` last for one run.
 */
#include "game/hangar/shops/SalePopup.h"

#include "engine/core/Node.h"
#include "engine/data/Prefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FindOrCreateWindow.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/shops/TankShopBoughtPopup.h"
#include "game/interface/ScreenController.h"
#include "game/services/purchasing/PurchaseInfo.h"
#include "game/services/purchasing/Purchaser.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(SalePopup)

namespace {

using engine::text::DateTime;
using engine::text::TimeSpan;

// The offer is for players who have finished the first-visit tutorial.
constexpr int32_t kTutorialDoneStep = 13;
// The starter tanks: owning any other tank ends the offer's audience.
constexpr int32_t kStarterTanks[] = {0, StaticData::StarterTankID};
// A bought offer's day is moved this far back, so that it never runs again.
constexpr double kBoughtDaysBack = 2.0;

// True for an empty list as well, since no tank in it breaks the rule.
bool OwnsOnlyStarterTanks() {
    return std::all_of(StaticData::BoughtTanks.begin(), StaticData::BoughtTanks.end(), [](int32_t id) {
        return std::find(std::begin(kStarterTanks), std::end(kStarterTanks), id) != std::end(kStarterTanks);
    });
}

DateTime OfferStart() {
    return DateTime(Korvalde::SavePrefs::Get<int64_t>(SalePopup::OfferStartKey, 0, true));
}

void SetOfferStart(const DateTime& moment) {
    Korvalde::SavePrefs::Set<int64_t>(SalePopup::OfferStartKey, moment.Ticks(), true);
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

SalePopup::SalePopup(const SalePopup&) = default;

void SalePopup::OnDestroy() {
    if (instance == this) instance.Reset();
    BasePopup::OnDestroy();
}

// The player's state, a known price and the tank list are tested before the loss rule, so a call
// that fails them leaves the stored loss count untouched.
bool SalePopup::CheckAvaible() {
    if (TutorialProgress::hungarActive || TutorialProgress::HungarStep() < kTutorialDoneStep ||
        !DataBasePing::IsVerifiedUser() || GetPrice(OfferName).empty())
        return false;
    if (!OwnsOnlyStarterTanks()) return false;
    // Once the popup has been shown, the loss rule no longer applies, in later runs too.
    if (engine::Prefs::Get().GetInt(ShowedKey, 0) == 1) return true;
    using Stat = PlayerStatsCounter::StatType;
    const auto losses = static_cast<int32_t>(PlayerStatsCounter::GetStat(Stat::DeathMatchStart) -
                                             PlayerStatsCounter::GetStat(Stat::DeathMatchWon));
    // The first check of a run only stores the count and returns false. With 4 stored, a won
    // battle raises both stats and leaves 4, still false; a battle started and not won gives 5, so
    // true. The stored 4 is kept then, so later checks stay true while the count differs.
    if (losesCount < 0 || losesCount == losses) {
        losesCount = losses;
        return false;
    }
    return true;
}

bool SalePopup::CheckTime() {
    if (!Korvalde::SavePrefs::HasKey(OfferStartKey, true)) {
        SetOfferStart(SynchronizedTime::Time());
        return true;
    }
    // Both ends count: 23 hours after the start is about 0.96 and passes, 25 hours is about 1.04
    // and fails. A clock standing before the start gives a negative value and fails too.
    const double days = (SynchronizedTime::Time() - OfferStart()).TotalDays();
    return days >= 0.0 && days <= 1.0;
}

// Six hours into the day this gives 18 hours. With no start stored yet, OfferStart falls back to
// tick 0, so the result means something only after CheckTime has run.
TimeSpan SalePopup::TimeLeft() {
    return OfferStart().Add(TimeSpan::FromDays(1.0)) - SynchronizedTime::Time();
}

// An empty result means that the purchaser lists no such product or has no price text for it.
// CheckAvaible then withholds the offer, and the premium shop shows its "no_price" text.
std::string SalePopup::GetPrice(const std::string& purchaseId) {
    for (const auto& product : Korvalde::Purchasing::Purchaser::Instance()->GetPurchasesInfo())
        if (product.Id == purchaseId) return product.PriceString;
    return {};
}

void SalePopup::ShowStatic(const std::string& /*callFrom*/) {
    // The order matters: CheckTime starts the day on its first call, so a player who fails
    // CheckAvaible does not use up the day here.
    if (!CheckAvaible() || !CheckTime()) return;
    if (!instance) {
        SalePopup* created = FindOrCreateWindow(instance, TemplateName, "SalePopup");
        if (!created) return;
        instance.Reset(created);
        created->Init(false);
        if (created->tankBoughtPopup) created->tankBoughtPopup->Init();
    }
    SalePopup* popup = instance.Get();
    const TankParams& offerTank = TankParamsList::GetTank(OfferTankID);
    SetText(popup->packName, Localizator::s("offer_1_name"));
    SetText(popup->moneyText, engine::text::FormatNumber(OfferMoney, "F0"));
    SetText(popup->crystalText, engine::text::FormatNumber(OfferCrystals, "F0"));
    if (popup->tank) popup->tank->SetSprite(offerTank.Icon);
    SetText(popup->tankText, Localizator::s(offerTank.Name));
    SetText(popup->buttonPrice, GetPrice(OfferName));
    popup->Show();
    engine::Prefs::Get().SetInt(ShowedKey, 1);
    showed = true;
}

void SalePopup::Buy() {
    Korvalde::Purchasing::Purchaser::Instance()->BuyProductWithId(OfferName);
    Korvalde::SoundManager::PlayClick();
}

void SalePopup::Hide() {
    Hide(nullptr);
}

void SalePopup::Bought(const std::string& /*packName*/) {
    PlayerInfo::Add(PlayerInfo::Param::Money, OfferMoney);
    PlayerInfo::Add(PlayerInfo::Param::PremiumMoney, OfferCrystals);
    auto& owned = StaticData::BoughtTanks;
    // A tank already owned is not added twice; the money and crystals are granted all the same.
    if (std::find(owned.begin(), owned.end(), OfferTankID) == owned.end()) owned.push_back(OfferTankID);
    // Moved before both saves, so they store the end of the offer along with the grant. CheckTime
    // then sees at least 2 days, beyond its limit of 1.
    SetOfferStart(SynchronizedTime::Time().AddDays(-kBoughtDaysBack));
    Korvalde::SoundManager::Play("InAppBuy", false);
    StaticData::Save();
    Korvalde::SavePrefs::SaveToCloud(nullptr, true);
    SalePopup* popup = instance.Get();
    if (popup && popup->GetNode()->ActiveInHierarchy()) {
        if (TankShopBoughtPopup* confirmation = popup->tankBoughtPopup.Get()) {
            confirmation->Init();
            // Held as a Ref, not a raw pointer, because the popup may be destroyed before the
            // confirmation hides.
            const engine::Ref<SalePopup> self(popup);
            confirmation->OnHide([self] {
                if (SalePopup* sale = self.Get()) sale->Hide();
            });
            confirmation->Show(TankParamsList::GetTank(OfferTankID).Icon, false, 0.0f);
        }
        // Showing the current screen again lets one that refreshes in its Show, as the premium
        // shop does, pick up the new state.
        if (Korvalde::UI::IScreen* current = Korvalde::UI::ScreenController::GetCurrentScreen()) current->Show({});
    }
    // Counted after the save, so the next save stores it.
    ++StaticData::InappDone;
}

// Only the statics are reset. The stored ShowedKey and offer start remain, so a test that needs a
// fresh player must clear those itself.
void SalePopup::ResetForTests() {
    instance.Reset();
    losesCount = -1;
    showed = false;
}
