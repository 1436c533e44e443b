/*
 * Presents an upgrade that has already been installed by comparing the tank's stat with and
 * without its last level. Show works out both values, fills in the texts and stars with the old
 * state, and then opens the popup. The count-up starts from the popup's shown callback, or at once
 * when the node has no BasePopup. A timer then writes the interpolated value until it reaches the
 * new one.
 */
#include "game/hangar/technologies/TechnoEquipedPopup.h"

#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/core/common/Localizator.h"
#include "game/core/common/Timer.h"
#include "game/core/player/StaticData.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/technologies/TechnoInfoStars.h"
#include "game/hangar/technologies/TechnoTankParamElem.h"
#include "game/interface/BasePopup.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(TechnoEquipedPopup)

TankStat::StatType TechnoEquipedPopup::StatOf(Technology::Type type) {
    switch (type) {
        case Technology::Type::Armor:
            return TankStat::StatType::Health;
        case Technology::Type::Gun:
            return TankStat::StatType::Damage;
        case Technology::Type::Engine:
            return TankStat::StatType::Speed;
        case Technology::Type::Tower:
            return TankStat::StatType::ShootSpeed;
        case Technology::Type::Track:
            return TankStat::StatType::Mobility;
        case Technology::Type::Defence:
            return TankStat::StatType::Defence;
    }
    // Reached just for a value outside the enumerators, which falls back to the health stat.
    return TankStat::StatType::Health;
}

// Runs from Show and does its work once, so showing the popup again does not initialise the
// BasePopup a second time.
void TechnoEquipedPopup::Init() {
    if (*initialized) return;
    *initialized = true;
    popup.Reset(GetNode()->GetComponent<BasePopup>());
    if (popup) popup->Init(false);
}

void TechnoEquipedPopup::Show(const Technology& technology, int32_t level) {
    const TankStat::StatType stat = StatOf(technology.TechnoType);
    const TankStatWithIcon& scale = TankParamsList::GetTankStat(stat);
    const int32_t tankID = StaticData::PlayerParams.TankID;
    // This is a copy, so lowering a level below leaves the saved levels alone.
    std::vector<int32_t> levels = HangarPurchase::Technologies(tankID);
    const TankParamsManager installed(tankID, levels);
    // The saved levels already include the new one, so the old value comes from the same set with
    // this technology one lower, never below 0. With levels {2, 3} and technology ID 1 the set
    // becomes {2, 2}. An ID outside the list changes nothing.
    if (static_cast<size_t>(technology.ID) < levels.size())
        levels[technology.ID] = std::max(0, levels[technology.ID] - 1);
    const TankParamsManager before(tankID, levels);
    *oldValue = TechnoTankParamElem::BarValue(stat, before.GetValue(stat));
    *newValue = TechnoTankParamElem::BarValue(stat, installed.GetValue(stat));

    Init();
    if (TankPartIcon) TankPartIcon->SetSprite(scale.Icon);
    if (UpArrow) UpArrow->SetActive(false);
    if (StatName) StatName->SetText(Localizator::s(TankStat::StatTypeName(stat)));
    // Bar fractions are shown in thousandths without decimals: 0.25 reads as 250, and a rise to
    // 0.4 gives a delta of +150.
    if (StatValue) StatValue->SetText(engine::text::FormatNumber(*oldValue * 1000.0f, "F0"));
    if (StatDelta) {
        StatDelta->SetText("+" + engine::text::FormatNumber((*newValue - *oldValue) * 1000.0f, "F0"));
        // Opacity and visibility are set again on each Show, so the delta appears even if it was
        // faded or hidden after an earlier one.
        engine::Color color = StatDelta->GetColor();
        color.a = 1.0f;
        StatDelta->SetColor(color);
        StatDelta->GetNode()->SetActive(true);
    }

    if (Stars) {
        Stars->ResetAdditionStar();
        const auto& tank = TankParamsList::GetTank(tankID);
        const bool hasClass = tank.Class >= 0 && static_cast<size_t>(tank.Class) < technology.TankClass.size();
        const int32_t total = hasClass ? static_cast<int32_t>(technology.TankClass[tank.Class].Levels.size()) : 0;
        // The row starts at the old level and the new star is then lit by its zero-based index.
        // For level 3 of 5 that is two earned stars, then the star at index 2.
        Stars->Show(level - 1, total, tank.Class);
        Stars->ShowStar(level - 1, engine::Color::White(), false);
    }

    engine::Ref<TechnoEquipedPopup> self(this);
    if (popup) {
        // The callback is registered before the popup is shown so that the opening cannot be
        // missed. It holds a checked reference because it may run after this component is gone.
        popup->OnShow([self] {
            if (self) self->StartCountUp();
        });
        popup->Show();
    } else {
        GetNode()->SetActive(true);
        StartCountUp();
    }
}

void TechnoEquipedPopup::StartCountUp() {
    if (UpArrow) UpArrow->SetActive(true);
    // A count still running from an earlier Show is stopped, otherwise two timers would write to
    // the same text.
    if (*countUp) (*countUp)->Stop();
    engine::Ref<TechnoEquipedPopup> self(this);
    const auto write = [self](float value) {
        if (self && self->StatValue) self->StatValue->SetText(engine::text::FormatNumber(value * 1000.0f, "F0"));
    };
    *countUp = Timer::StartTimer(
        CountUpSeconds,
        [self, write] {
            if (self) write(*self->newValue);
        },
        true,
        [self, write](float left) {
            // The share covered is one minus the time left over the duration. With 0.5 of 2
            // seconds left it is 0.75, so going from 0.2 to 0.3 gives 0.275, shown as 275. The
            // finish callback writes the exact new value.
            if (self) write(*self->oldValue + (1.0f - left / CountUpSeconds) * (*self->newValue - *self->oldValue));
        });
    if (StatDeltaAnimation) StatDeltaAnimation->SetActive(true);
}

void TechnoEquipedPopup::Hide() {
    if (popup)
        popup->Hide(nullptr);
    else
        GetNode()->SetActive(false);
}

void TechnoEquipedPopup::OnDestroy() {
    if (*countUp) (*countUp)->Stop();
}
