/*
 * Turns pairs of tank stats into comparison bars. ShowComparison walks the bars by index, takes
 * each stat kind from both parameter sets, scales it with BarValue and hands the two fractions to
 * Show, which sets the texts, fills and colours. The bars come from FindIn, whose order decides
 * which stat a bar shows.
 */
#include "game/hangar/technologies/TechnoTankParamElem.h"

#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/core/common/Localizator.h"
#include "game/core/tables/TankParamsList.h"

ENGINE_REGISTER_COMPONENT(TechnoTankParamElem)

float TechnoTankParamElem::BarValue(TankStat::StatType type, float stat) {
    const float scale = TankParamsList::GetTankStat(type).Value;
    // A zero scale gives 0 instead of a division by zero.
    const float value = scale != 0.0f ? stat / scale : 0.0f;
    // A reload time of 3 on a scale of 10 gives 0.3 and becomes 0.7, so a shorter reload fills
    // more of the bar.
    return type == TankStat::StatType::ShootSpeed ? 1.0f - value : value;
}

int32_t TechnoTankParamElem::Delta(float value, float newValue) {
    // From 0.5 to 0.5625 is 62.5 thousandths, shown as 62; the reverse gives -62.
    return static_cast<int32_t>((newValue - value) * 1000.0f);
}

void TechnoTankParamElem::Show(const std::string& name, float value, float newValue,
                               std::shared_ptr<const engine::Sprite> icon) {
    if (Name) Name->SetText(Localizator::s(name));
    if (Value) Value->SetText(engine::text::FormatNumber(value * 1000.0f, "F0"));
    const int32_t delta = Delta(value, newValue);
    if (DeltaValue) {
        DeltaValue->GetNode()->SetActive(delta != 0);
        if (delta < 0) {
            DeltaValue->SetText(std::to_string(delta));
            DeltaValue->SetColor(NegativeDeltaColor);
        } else if (delta > 0) {
            DeltaValue->SetText("+" + std::to_string(delta));
            DeltaValue->SetColor(PositiveDeltaColor);
        }
    }
    // Green takes the smaller fraction and orange the larger, so the difference sticks out past
    // the green. Going from 0.6 to 0.5 fills green to 0.5 and orange to 0.6 in the negative
    // colour.
    const bool better = value <= newValue;
    if (FillGreen) FillGreen->SetFillAmount(better ? value : newValue);
    if (FillOrange) {
        FillOrange->SetFillAmount(better ? newValue : value);
        FillOrange->SetColor(better ? FillPositive : FillNegative);
    }
    if (Icon) Icon->SetSprite(std::move(icon));
    GetNode()->SetActive(true);
}

void TechnoTankParamElem::Hide() {
    GetNode()->SetActive(false);
}

std::vector<engine::Ref<TechnoTankParamElem>> TechnoTankParamElem::FindIn(engine::Node* parent) {
    std::vector<engine::Ref<TechnoTankParamElem>> bars;
    if (parent)
        for (engine::Node* child : parent->Children())
            if (auto* bar = child->GetComponent<TechnoTankParamElem>()) bars.emplace_back(bar);
    return bars;
}

void TechnoTankParamElem::ShowComparison(const std::vector<engine::Ref<TechnoTankParamElem>>& bars,
                                         const TankParamsManager& current, const TankParamsManager& compared) {
    for (size_t i = 0; i < bars.size(); ++i) {
        if (!bars[i]) continue;
        // The index is checked before the cast, so no value outside the stat kinds reaches the
        // tables.
        if (i >= static_cast<size_t>(TankStat::StatTypeCount)) {
            bars[i]->Hide();
            continue;
        }
        const auto type = static_cast<TankStat::StatType>(i);
        bars[i]->Show(std::string(TankStat::StatTypeName(type)), BarValue(type, current.GetValue(type)),
                      BarValue(type, compared.GetValue(type)), TankParamsList::GetTankStat(type).Icon);
    }
}
