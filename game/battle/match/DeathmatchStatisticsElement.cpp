/*
 * Fills one scoreboard row, either from a participant's record or as a placeholder for a seat
 * still waiting. Both paths write the texts, settle which images are visible and activate the
 * row's node last. Each call sets every field again, so a row can switch between the two states
 * without leftovers. Template references that are unset are skipped, so a row may lack some of
 * them.
 */
#include "game/battle/match/DeathmatchStatisticsElement.h"

#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/common/Localizator.h"
#include "game/core/tables/RankList.h"
#include "game/shared/CountryFlagsList.h"

#include <algorithm>
#include <cctype>
#include <string>

ENGINE_REGISTER_COMPONENT(DeathmatchStatisticsElement)

namespace {

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetText(const engine::Ref<NameTextField>& field, const std::string& value) {
    if (field) field->text(value);
}

void SetShown(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (image) image->GetNode()->SetActive(shown);
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Whole(float value) {
    return engine::text::FormatNumber(value, "F0");
}

}  // namespace

void DeathmatchStatisticsElement::Show(int32_t place, const DeathmatchStatistics::StatParams& stat,
                                       const engine::Color& teamColor) {
    SetText(Place, std::to_string(place));
    MapActiveObject* target = stat.Target.Get();
    // A participant with an identity goes by its player's name; a placed object by its own.
    const ::PlayerParams* identity = target && target->PlayerParams ? &*target->PlayerParams : nullptr;
    // An empty player name leaves the object's own name in place, and a null target gives an empty
    // text.
    std::string name = target ? target->Name : std::string();
    if (identity && !identity->Name.empty()) name = identity->Name;
    SetText(Name, name);
    SetText(Score, Whole(stat.Get(DeathmatchStatistics::StatParamType::Score)));
    SetText(Kills, Whole(stat.Get(DeathmatchStatistics::StatParamType::Kill)));
    SetText(Deaths, Whole(stat.Get(DeathmatchStatistics::StatParamType::Death)));
    // All four components count: red with zero alpha still leaves the marker's node active.
    const bool transparentBlack = teamColor == engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    if (TeamMarker) TeamMarker->SetColor(teamColor);
    SetShown(TeamMarker, !transparentBlack);
    // A picture the game does not have is left out rather than drawn as a blank box.
    const auto rank = RankList::GetRankInfo(identity ? identity->Level : 0).Icon;
    if (RankIcon) RankIcon->SetSprite(rank);
    SetShown(RankIcon, rank != nullptr);
    // Lowercasing first makes "US" and "us" find the same flag.
    const auto flag = CountryFlagsList::GetFlag(Lower(identity ? identity->Region : std::string()));
    if (Flag) Flag->SetSprite(flag);
    SetShown(Flag, flag != nullptr);
    GetNode()->SetActive(true);
}

// Needs no record, so the zeros are literals; the images hidden here come back when Show next
// fills the row.
void DeathmatchStatisticsElement::ShowWaiting(int32_t place) {
    SetText(Place, std::to_string(place));
    SetText(Name, Localizator::s("waiting"));
    SetText(Score, "0");
    SetText(Kills, "0");
    SetText(Deaths, "0");
    SetShown(TeamMarker, false);
    SetShown(RankIcon, false);
    SetShown(Flag, false);
    GetNode()->SetActive(true);
}
