/*
 * Fills a side's total row with a ready-made score text and its colour, skipping unset references,
 * then activates the node.
 */
#include "game/battle/match/DeathmatchStatisticsTeamElement.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(DeathmatchStatisticsTeamElement)

void DeathmatchStatisticsTeamElement::Show(const std::string& score, const engine::Color& teamColor) {
    if (teamMarker) teamMarker->SetColor(teamColor);
    if (teamScore) teamScore->SetText(score);
    GetNode()->SetActive(true);
}
