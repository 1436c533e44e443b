#include "game/hangar/levelups/LeagueRewardWindow.h"

#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/tables/LeagueList.h"

void LeagueRewardWindow::ShowStatic(int32_t league, int32_t reward, int32_t /*lastLeague*/, bool /*show*/) {
    for (const Price& price : LeagueList::GetRewards(league, reward))
        PlayerInfo::Add(price);
    // A reward that is granted but lost by a crash before the next save would never come again: the server
    // reports each week's result once.
    StaticData::Save();
}
