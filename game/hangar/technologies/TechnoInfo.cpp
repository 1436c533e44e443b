/*
 * Shows one technology's upgrade on a card and carries out its purchase, delivery and
 * installation. Show reads the saved levels and deliveries, picks one of five states, and sets the
 * buttons, texts, stars and flags for it. Expand animates the card between its two sizes, and
 * OnExpandEnd applies what had to wait for the animation. Buy starts a delivery, while ArriveNow
 * and Equip raise the installed level. These three change StaticData, save it, and then ask the
 * window to refresh its list, so the cards are redrawn from saved state and not patched in place.
 */
#include "game/hangar/technologies/TechnoInfo.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/TimeSpan.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/technologies/TechnoEquipedPopup.h"
#include "game/hangar/technologies/TechnoInfoStars.h"
#include "game/hangar/technologies/TechnoTankParamElem.h"
#include "game/hangar/technologies/TechnoWindow.h"
#include "game/interface/AnimationWithDelay.h"
#include "game/interface/PopupWindow.h"
#include "game/shared/AchivmentsManager.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(TechnoInfo)

namespace {

const engine::Color kWhite = engine::Color::White();
const engine::Color kGreen{0.3f, 0.9f, 0.3f, 1.0f};

// Accepts a node or a component and switches the node in either case. An unset reference is
// ignored, which lets a layout leave out optional parts.
template <class T>
void SetShown(const engine::Ref<T>& object, bool shown) {
    if (!object) return;
    if constexpr (std::is_same_v<T, engine::Node>)
        object->SetActive(shown);
    else
        object->GetNode()->SetActive(shown);
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Both the technology and the tank must match, since the same technology can be waiting for a
// different tank.
bool IsDelivered(int32_t technologyID, int32_t tankID) {
    return std::any_of(StaticData::TechnologiesDelivered.begin(), StaticData::TechnologiesDelivered.end(),
                       [&](const StaticData::Delivered& d) { return d.Key == technologyID && d.Value == tankID; });
}

// The index is the level already installed, so entry 0 is the time to reach level 1. A level
// outside the table takes no time.
float UpgradeTime(const TankParams& tank, int32_t level) {
    return level >= 0 && static_cast<size_t>(level) < tank.UpgradeTimes.size() ? tank.UpgradeTimes[level] : 0.0f;
}

// Indexed like the times. The pointer refers into the tank's own table, and null means that there
// is no price for this step.
const Price* UpgradePrice(const TankParams& tank, int32_t level) {
    return level >= 0 && static_cast<size_t>(level) < tank.UpgradePrices.size() ? &tank.UpgradePrices[level] : nullptr;
}

}  // namespace

// The remainder is cut to whole seconds before it is split. With a time of 4000 and 325.5 elapsed,
// 3674 seconds are left, which reads 01:01:14. Hours are not folded into days, so 90000 seconds
// read 25:00:00.
std::string TechnoInfo::RemainingTimeText(float time, double elapsed) {
    const int32_t r = static_cast<int32_t>(static_cast<double>(time) - elapsed);
    return engine::text::FormatNumber(r / 3600, "00") + ":" + engine::text::FormatNumber(r % 3600 / 60, "00") + ":" +
           engine::text::FormatNumber(r % 60, "00");
}

// Elapsed time is cut to whole seconds, so the price moves in one-second steps. Adding 1 before
// the cut to an integer makes the last moment cost 1 and turns a product of 12.4 into 13.
int32_t TechnoInfo::ArriveNowPrice(float time, double elapsed, float multiplier) {
    const float left = time - static_cast<float>(static_cast<int32_t>(elapsed));
    return static_cast<int32_t>(left * arriveNowKoef * multiplier + 1.0f);
}

// The delivery's Value holds the server-synchronised tick count at which Buy started it, so the
// difference is in ticks and is divided down to seconds. With no delivery the result is 0.
double TechnoInfo::DeliveryElapsed() {
    if (!StaticData::TechnologyDelivery) return 0.0;
    const int64_t ticks = SynchronizedTime::Time().Ticks() - StaticData::TechnologyDelivery->Value;
    return static_cast<double>(ticks) / static_cast<double>(engine::text::TimeSpan::TicksPerSecond);
}

// Falls back to Armor until Show has given the card a technology.
Technology::Type TechnoInfo::TechnologyType() const {
    return *technology ? (*technology)->TechnoType : Technology::Type::Armor;
}

int32_t TechnoInfo::CurrentTankID() const {
    return StaticData::PlayerParams.TankID;
}

void TechnoInfo::Hide() {
    GetNode()->SetActive(false);
    *isActive = false;
}

// The card keeps pointers to the technology and the tank, so both must outlive its use. Installed
// levels and deliveries are read for the player's current tank, while class, prices and times come
// from shownTank.
void TechnoInfo::Show(const Technology& tech, const TankParams& shownTank, TechnoWindow* window) {
    *technology = &tech;
    *tank = &shownTank;
    *isActive = true;
    GetNode()->SetActive(true);
    Window.Reset(window);
    const int32_t current = CurrentTankID();
    // A class without an entry in the technology leaves no levels, so the maximum becomes 0 and
    // the card counts as fully upgraded unless a delivery is waiting.
    const bool hasClass = shownTank.Class >= 0 && static_cast<size_t>(shownTank.Class) < tech.TankClass.size();
    const auto* levels = hasClass ? &tech.TankClass[shownTank.Class].Levels : nullptr;
    *maxLevel = levels ? static_cast<int32_t>(levels->size()) : 0;
    const auto& installed = HangarPurchase::Technologies(current);
    // A technology missing from the saved list counts as level 0, and the clamp below keeps a
    // saved level above the table within it: 7 of 5 is treated as 5.
    const int32_t saved = static_cast<size_t>(tech.ID) < installed.size() ? installed[tech.ID] : 0;
    *level = std::clamp(saved, 0, *maxLevel);
    if (stars) stars->Show(*level, *maxLevel, shownTank.Class);

    auto* rect = GetNode()->GetComponent<engine::ui::RectTransform>();
    auto* image = GetNode()->GetComponent<engine::ui::Image>();
    // The resting size and colour are taken once, on the first Show. Taking them later could
    // record the expanded look as the one to return to.
    if (!*captured) {
        *captured = true;
        if (rect) *baseSize = rect->SizeDelta();
        if (image) *baseColor = image->GetColor();
    }

    *techologyStat = TechnoEquipedPopup::StatOf(tech.TechnoType);
    // The technology's own table decides which stat is shown; the mapping by kind serves when the
    // table has no stat to offer.
    if (levels && !levels->empty() && !levels->front().TankStats.empty())
        *techologyStat = levels->front().TankStats.front().Type;
    SetText(name, Localizator::s(TankStat::StatTypeName(*techologyStat)));
    if (icon) icon->SetSprite(TankParamsList::GetTankStat(*techologyStat).Icon);
    *lightActive = false;
    *greenStar = false;
    SetShown(notification, false);

    const auto& delivery = StaticData::TechnologyDelivery;
    const bool inDelivery = delivery && delivery->Key == tech.ID && delivery->SecondValue == current;
    // Levels are indexed from zero, so the entry at the installed level describes the next one.
    // The comparison comes first and keeps a full card, or one without levels, from reading the
    // table.
    const bool locked = *level < *maxLevel && !(*levels)[*level].Requirement.Avaible();
    // The order of the branches is the priority of the states. A delivered upgrade comes first
    // because it still waits for Equip, whatever the requirements say, and a locked level is
    // reported before a running delivery.
    if (IsDelivered(tech.ID, current)) {
        *state = CardState::Delivered;
        SetShown(equipButton, true);
        SetShown(notificationDelivered, true);
        SetShown(deliveryTimer, false);
        SetShown(deliveryButton, false);
        SetShown(buyButton, false);
        SetShown(lockButton, false);
        SetShown(timer, false);
        *expandArrowActive = true;
        ShowValue(true, true, true);
        if (stars) stars->ShowStar(*level, kWhite, false);
        *lightActive = true;
    } else if (*level >= *maxLevel) {
        *state = CardState::TopLevel;
        SetShown(lockButton, true);
        SetText(lockText, engine::text::ToUpper(Localizator::s("MaxLevel")));
        SetShown(lockIcon, true);
        SetShown(deliveryButton, false);
        SetShown(buyButton, false);
        SetShown(equipButton, false);
        SetShown(notificationDelivered, false);
        SetShown(timer, false);
        *bonusValueAvaible = false;
        *expandArrowActive = false;
        if (*expanded) SetBonusArrow(false);
        // There is no next level to preview, so just the current value is shown.
        ShowValue(false, false, false);
        if (stars) {
            stars->HideStar(*maxLevel - 1);
            stars->Show(*level, *maxLevel, shownTank.Class);
        }
    } else if (locked) {
        *state = CardState::Locked;
        SetShown(lockButton, true);
        SetText(lockText, (*levels)[*level].Requirement.ToString());
        SetShown(lockIcon, true);
        SetShown(deliveryButton, false);
        SetShown(buyButton, false);
        SetShown(equipButton, false);
        SetShown(notificationDelivered, false);
        SetShown(timer, false);
        *bonusValueAvaible = true;
        *expandArrowActive = false;
        if (*expanded) SetBonusArrow(true);
        // A locked card still previews the next level's value, but the green star for it appears
        // only while the card is expanded.
        ShowValue(true, false, false);
        *greenStar = true;
        if (*expanded && stars) stars->ShowStar(*level, kGreen, false);
    } else if (inDelivery) {
        *state = CardState::InDelivery;
        // The time depends on the installed level, which does not change until the delivery is
        // installed, so each redraw measures against the same duration.
        const float time = UpgradeTime(shownTank, *level);
        const double elapsed = DeliveryElapsed();
        SetShown(deliveryButton, true);
        SetText(deliveryPrice, std::to_string(ArriveNowPrice(time, elapsed, shownTank.UniquePriceMultiplier)));
        SetShown(deliveryTimer, true);
        SetText(deliveryTimer, RemainingTimeText(time, elapsed));
        SetShown(timer, true);
        SetShown(buyButton, false);
        SetShown(equipButton, false);
        SetShown(lockButton, false);
        SetShown(notificationDelivered, false);
        *bonusValueAvaible = false;
        *expandArrowActive = true;
        if (*expanded) SetBonusArrow(false);
        ShowValue(true, true, true);
        if (stars) stars->ShowStar(*level, kWhite, true);
        *lightActive = true;
    } else {
        *state = CardState::ForSale;
        const Price* price = UpgradePrice(shownTank, *level);
        SetShown(buyButton, true);
        // Without a price the button stays visible with an empty label, and Buy returns without
        // effect.
        SetText(buyPrice, price ? engine::text::FormatNumber(price->Value) : std::string());
        if (buyPriceIcon && price) {
            // A lookup with find leaves the shared icon table unchanged; a currency without an
            // entry clears the sprite.
            const auto found = PlayerInfo::ParamIcon.find(price->Type);
            buyPriceIcon->SetSprite(found != PlayerInfo::ParamIcon.end() ? found->second : nullptr);
        }
        SetShown(deliveryButton, false);
        SetShown(equipButton, false);
        SetShown(lockButton, false);
        SetShown(notificationDelivered, false);
        SetShown(timer, false);
        *bonusValueAvaible = true;
        *expandArrowActive = true;
        if (*expanded) SetBonusArrow(true);
        ShowValue(true, false, false);
        *greenStar = true;
        if (*expanded && stars) stars->ShowStar(*level, kGreen, false);
        // An upgrade of any kind waiting for this tank holds the notice back.
        const bool deliveredForTank =
            std::any_of(StaticData::TechnologiesDelivered.begin(), StaticData::TechnologiesDelivered.end(),
                        [&](const StaticData::Delivered& d) { return d.Value == current; });
        // The notice marks a level that is affordable and not yet seen, while nothing is being
        // delivered. If the last seen level is 1 and the installed one is 2, it appears, and
        // opening the card stores 2, which silences it until level 3. A card that is already open
        // counts as seen at once.
        if (TechnoWindow::GetShowedTechnology(tech.TechnoType) < *level && !delivery && price &&
            PlayerInfo::Check(*price) && !deliveredForTank) {
            if (*expanded) {
                TechnoWindow::SetShowedTechnology(tech.TechnoType, *level);
            } else {
                SetShown(notification, true);
                *lightActive = true;
            }
        }
    }
    // While the card is expanded, the light and the arrow are left alone; OnExpandEnd applies the
    // stored light flag after the card collapses and shows the arrow if its flag is set.
    if (light && !*expanded) light->Active = *lightActive;
    if (expandArrow && !*expanded) expandArrow->SetActive(*expandArrowActive);
}

void TechnoInfo::SetBonusArrow(bool shown) {
    SetShown(bonusArrow, shown);
}

// Computes the stat from the whole set of installed levels, with this technology one higher when
// next is set. The levels are copied, so the preview never touches the saved ones. The bar
// fraction is scaled by 1000 to match the numbers in the equipped popup.
float TechnoInfo::GetValue(bool next) const {
    std::vector<int32_t> levels = HangarPurchase::Technologies(CurrentTankID());
    if (next && *technology && static_cast<size_t>((*technology)->ID) < levels.size()) levels[(*technology)->ID] += 1;
    const TankParamsManager set(CurrentTankID(), levels);
    return TechnoTankParamElem::BarValue(*techologyStat, set.GetValue(*techologyStat)) * 1000.0f;
}

void TechnoInfo::ShowValue(bool nextLevel, bool nextAsCurrent, bool wave) {
    // The text colour is recorded before waving is first switched on, so the plain mode below has
    // a base colour to restore.
    if (paramValue && !*valueColorCaptured) {
        *valueColorCaptured = true;
        *valueBaseColor = paramValue->GetColor();
    }
    // In the plain mode the main number is the current value and the next level's goes to the
    // bonus text. Otherwise the next level's value takes the main place, as for an upgrade on its
    // way or delivered, and the bonus arrow is hidden.
    if (!nextAsCurrent) {
        SetText(paramValue, engine::text::FormatNumber(GetValue(false), "F0"));
        *valueWaving = false;
        if (paramValue) paramValue->SetColor(*valueBaseColor);
        if (nextLevel) {
            SetText(bonusValue, engine::text::FormatNumber(GetValue(true), "F0"));
            // The bonus text is filled in even on a collapsed card, so it is ready when Expand
            // turns the arrow on.
            if (*expanded) SetBonusArrow(true);
        } else {
            SetBonusArrow(false);
        }
        return;
    }
    SetText(paramValue, engine::text::FormatNumber(GetValue(true), "F0"));
    *valueWaving = wave;
    SetBonusArrow(false);
}

// An open card closes itself. A closed one passes its technology kind to the window instead of
// opening on its own.
void TechnoInfo::ExpandClick() {
    if (*expanded) {
        Expand();
    } else if (Window) {
        Window->Refresh(TechnologyType());
    }
}

// The toggle below flips the flag, so the opposite of the wanted state is stored first.
// Expand(true) stores false, and the toggle then opens the card and leaves the flag true. The
// animation runs even if the card was already in that state.
void TechnoInfo::Expand(bool state) {
    *expanded = !state;
    Expand();
}

void TechnoInfo::Expand() {
    // A sequence still running is killed first, otherwise two would drive the same size and
    // colour.
    if (expandSequence->IsActive()) expandSequence->Kill();
    auto* rect = GetNode()->GetComponent<engine::ui::RectTransform>();
    auto* image = GetNode()->GetComponent<engine::ui::Image>();
    engine::Sequence sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    // Until the end of this method the flag still holds the old state, so true here means that the
    // card is about to close.
    const bool collapsing = *expanded;
    const engine::Vector2 size = collapsing ? *baseSize : *baseSize + engine::Vector2(0.0f, ExpandHeight);
    const engine::Color color = collapsing ? *baseColor : activeColor;
    // Without a rectangle to resize, an empty call of the same length stands in, so the completion
    // callback still runs on time.
    engine::Tween resize = rect ? engine::UiTweens::Resize(rect, size, ExpandSeconds)
                                : engine::Tweens::DelayedCall(engine::Ref<engine::Object>(this), ExpandSeconds, [] {});
    engine::Ref<TechnoInfo> self(this);
    resize.OnComplete([self] {
        if (self) self->OnExpandEnd();
    });
    sequence.Append(resize);
    // The tint is joined to the resize, so both run together over the same duration.
    if (image) sequence.Join(engine::UiTweens::Tint(image, color, ExpandSeconds));
    // Buttons go away as the collapse starts but come back only when an expansion has ended, so
    // they are not on show while the size changes.
    if (collapsing) {
        SetShown(buttons, false);
        if (*greenStar && stars) stars->HideStar(*level);
    } else {
        // Opening the card marks its current level as seen, which stops Show from raising the
        // notice for it again.
        TechnoWindow::SetShowedTechnology(TechnologyType(), *level);
        if (light) light->Active = false;
        if (*greenStar && stars) stars->ShowStar(*level, kGreen, false);
        if (*bonusValueAvaible) SetBonusArrow(true);
        SetShown(notification, false);
    }
    *expanded = !collapsing;
    *expandSequence = sequence;
}

// Called when the resize completes. Expand has flipped the flag by then, so it tells which state
// the card has arrived in.
void TechnoInfo::OnExpandEnd() {
    if (*expanded) {
        SetShown(buttons, true);
        SetShown(expandArrow, false);
        SetShown(notification, false);
        return;
    }
    // Show may have run while the card was open and changed these flags, so the stored values are
    // applied now.
    if (light) light->Active = *lightActive;
    if (*expandArrowActive) SetShown(expandArrow, true);
    SetBonusArrow(false);
}

void TechnoInfo::Buy() {
    // There is a single delivery slot for all technologies and tanks, so a second purchase is
    // refused with a message before any payment is tried.
    if (StaticData::TechnologyDelivery) {
        PopupWindow::Show(Localizator::s("TechnoDelivery"), Localizator::s("TechnoDelivery_message"), 1, nullptr,
                          nullptr);
        return;
    }
    if (!*technology || !*tank || *level >= *maxLevel) return;
    const Price* price = UpgradePrice(**tank, *level);
    if (!price) return;
    // A failed payment leaves the delivery slot empty and leads to the offer for the currency that
    // the price is in.
    if (!HangarPurchase::Pay(*price)) {
        HangarPurchase::AskForMoney(price->Type);
        return;
    }
    // The start time and the tank are stored with the technology: DeliveryElapsed counts from that
    // time, and Show needs the tank to recognise the delivery as its own.
    StaticData::TechnologyDelivery =
        StaticData::Delivery((*technology)->ID, SynchronizedTime::Time().Ticks(), CurrentTankID());
    StaticData::Save();
    Korvalde::SoundManager::Play("UpgradeBuy", false);
    if (Window) Window->RefreshListElements();
}

void TechnoInfo::ArriveNow() {
    const auto& delivery = StaticData::TechnologyDelivery;
    // The card installs on the current tank, so only that tank's delivery may be cut short from it.
    if (!*technology || !*tank || !delivery || delivery->Key != (*technology)->ID ||
        delivery->SecondValue != CurrentTankID())
        return;
    // The cost is worked out again at the click, so it follows the time left now and may be lower
    // than the number last drawn on the button.
    const int32_t cost = ArriveNowPrice(UpgradeTime(**tank, *level), DeliveryElapsed(), (*tank)->UniquePriceMultiplier);
    if (!PlayerInfo::Check(PlayerInfo::Param::PremiumMoney, static_cast<float>(cost))) {
        HangarPurchase::AskForMoney(PlayerInfo::Param::PremiumMoney);
        return;
    }
    PlayerInfo::Add(PlayerInfo::Param::PremiumMoney, -static_cast<float>(cost));
    auto& installed = HangarPurchase::Technologies(CurrentTankID());
    // The level goes up straight away, without passing through the delivered list, so no Equip is
    // needed afterwards.
    const int32_t newLevel = ++installed[(*technology)->ID];
    // The slot is emptied before saving, so the stored state holds the payment, the new level and
    // the end of the delivery together.
    StaticData::TechnologyDelivery.reset();
    StaticData::Save();
    Korvalde::SoundManager::Play("UpgradeDelivered", false);
    // Taken before the refresh, so the popup gets this upgrade even if the refresh gives the card
    // another technology.
    const Technology* tech = *technology;
    if (Window) {
        Window->RefreshListElements();
        if (Window->EquipedPopup) Window->EquipedPopup->Show(*tech, newLevel);
    }
}

void TechnoInfo::Equip() {
    if (!*technology) return;
    const int32_t current = CurrentTankID();
    auto& delivered = StaticData::TechnologiesDelivered;
    const auto entry = std::find_if(delivered.begin(), delivered.end(), [&](const StaticData::Delivered& d) {
        return d.Key == (*technology)->ID && d.Value == current;
    });
    // With no matching entry nothing is installed, so a repeated click after the entry is used up
    // cannot raise the level again.
    if (entry == delivered.end()) return;
    auto& installed = HangarPurchase::Technologies(current);
    const int32_t newLevel = ++installed[(*technology)->ID];
    // The entry is removed before saving, so the raised level and the used delivery are stored
    // together. The iterator is invalid from here on.
    delivered.erase(entry);
    StaticData::Save();
    Korvalde::SoundManager::Play("UpgradeDelivered", false);
    const Technology* tech = *technology;
    if (Window) {
        Window->RefreshListElements();
        if (Window->EquipedPopup) Window->EquipedPopup->Show(*tech, newLevel);
    }
    // Comes last, after the new level is installed and saved.
    AchivmentsManager::UpgradesChanged();
}
