/*
 * Fills a zone header with a league move, coins and crystals, in that order. Show sets a text only
 * for an item that is present and switches each item's text and icon on or off together, so a
 * reused header keeps nothing from its last use.
 */
#include "game/shared/LeaderboardReward.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/tables/LeagueList.h"

#include <string>

ENGINE_REGISTER_COMPONENT(LeaderboardReward)

namespace {

void SetShown(const engine::Component* part, bool shown) {
    if (part) part->GetNode()->SetActive(shown);
}

}  // namespace

void LeaderboardReward::Show(int32_t league, int32_t coins, int32_t crystals) {
    // With nothing to give, the league text carries the "no rewards" message and the other parts
    // are hidden.
    if (league < 0 && coins <= 0 && crystals <= 0) {
        if (leagueText) leagueText->SetText(Localizator::s("no_rewards"));
        SetShown(leagueText.Get(), true);
        const engine::Component* hidden[] = {leagueIcon.Get(), coinsIcon.Get(), coinsCount.Get(), diamondIcon.Get(),
                                             diamondCount.Get()};
        for (const engine::Component* part : hidden)
            SetShown(part, false);
        GetNode()->SetActive(true);
        return;
    }
    const bool moves = league >= 0;
    if (moves) {
        const LeagueInfo& target = LeagueList::GetLeague(league);
        if (leagueText) leagueText->SetText(Localizator::s("transfer_to") + " " + Localizator::s(target.Name));
        if (leagueIcon) leagueIcon->SetSprite(target.Icon);
    }
    SetShown(leagueText.Get(), moves);
    SetShown(leagueIcon.Get(), moves);
    const bool showCoins = coins >= 1;
    // Coins get the plus only after a league move: league 2 with 100 coins shows "+ 100", league
    // -1 with 100 coins shows "100".
    if (showCoins && coinsCount) coinsCount->SetText((moves ? "+ " : "") + std::to_string(coins));
    SetShown(coinsCount.Get(), showCoins);
    SetShown(coinsIcon.Get(), showCoins);
    const bool showCrystals = crystals >= 1;
    // Crystals follow either item: league -1, 100 coins and 5 crystals show "100" and "+ 5", while
    // 5 crystals alone show "5".
    if (showCrystals && diamondCount)
        diamondCount->SetText((moves || coins > 0 ? "+ " : "") + std::to_string(crystals));
    SetShown(diamondCount.Get(), showCrystals);
    SetShown(diamondIcon.Get(), showCrystals);
    GetNode()->SetActive(true);
}

void LeaderboardReward::Hide() {
    GetNode()->SetActive(false);
}
