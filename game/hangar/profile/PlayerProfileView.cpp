/*
 * Turns a Values record into the pictures and texts of a profile. Draw looks up the flag by
 * region, the rank by level and the tank by id, formats the numbers and writes each result to its
 * element. Null elements are skipped, by SetText for the texts and by a test in place for the
 * rest.
 */
#include "game/hangar/profile/PlayerProfileView.h"

#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/tables/RankList.h"
#include "game/core/tables/TankParamsList.h"
#include "game/shared/CountryFlagsList.h"
#include "game/shared/NameTextField.h"

namespace {

void SetText(engine::ui::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

std::string PlayerProfileView::Efficiency(float kills, float deaths) {
    // Zero deaths are handled before the division; 7 kills and 2 deaths give "3.5".
    return deaths == 0.0f ? "0.0" : engine::text::FormatNumber(kills / deaths, "F1");
}

void PlayerProfileView::Draw(const Elements& e, const Values& v) {
    using engine::text::FormatNumber;
    if (e.flag) e.flag->SetSprite(CountryFlagsList::GetFlag(v.region));
    if (e.name) e.name->text(v.name);

    const RankInfo& rank = RankList::GetRankInfo(v.level);
    if (e.rankIcon) e.rankIcon->SetSprite(rank.Icon);
    SetText(e.rankName, Localizator::s(rank.Name));

    // With 150 of 600 experience the texts read "150/600" and "450", and the bar below is filled
    // to 0.25. A need of zero leaves the bar empty instead of dividing by it.
    SetText(e.expText, FormatNumber(v.exp) + "/" + FormatNumber(v.need));
    SetText(e.expLeft, FormatNumber(v.need - v.exp));
    SetText(e.levelText, Localizator::s("Lv") + ". " + FormatNumber(v.level));
    if (e.expFill) e.expFill->SetFillAmount(v.need > 0 ? static_cast<float>(v.exp) / static_cast<float>(v.need) : 0.0f);

    SetText(e.kills, FormatNumber(v.kills, "F0"));
    SetText(e.deaths, FormatNumber(v.deaths, "F0"));
    SetText(e.fights, FormatNumber(v.fights, "F0"));
    SetText(e.wins, FormatNumber(v.wins, "F0"));
    SetText(e.accus, FormatNumber(v.accuracy, "P0"));
    SetText(e.effecs, Efficiency(v.kills, v.deaths));

    const TankParams& tank = TankParamsList::GetTank(v.tankId);
    if (e.tankIcon) e.tankIcon->SetSprite(tank.Icon);
    SetText(e.tankName, Localizator::s(tank.Name));
}
