/*
 * Fills one player row from a snapshot and hands that snapshot on when the row is clicked. Show
 * keeps its own copy first, so Click and playerSnapshot work after the caller's data is gone.
 * Parts missing from the template are skipped.
 */
#include "game/shared/LeaderboardPlayer.h"

#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Constants.h"
#include "game/core/tables/RankList.h"
#include "game/shared/CountryFlagsList.h"

#include <string>

ENGINE_REGISTER_COMPONENT(LeaderboardPlayer)

void LeaderboardPlayer::Show(int32_t placeNumber, int32_t experience,
                             const DataBaseManager::PlayerSnapshot& playerSnapshot, const engine::Color& fieldColor,
                             engine::Node* playerBorder) {
    _playerSnapshot = playerSnapshot;
    if (auto* background = GetNode()->GetComponent<engine::ui::Image>()) background->SetColor(fieldColor);
    if (playerBorder) {
        // The border is one node passed in by the caller; moving it under this row takes it from
        // its former parent, and zeroing the position lines it up with the new one.
        playerBorder->SetParent(GetNode(), false);
        playerBorder->SetLocalPosition({0.0f, 0.0f, 0.0f});
        playerBorder->SetActive(true);
    }
    SetPlace(placeNumber);
    if (name) name->SetText(playerSnapshot.PlayerParams.Name);
    // The flag table is keyed in lower case, so the region is lowered before the lookup.
    if (flag) flag->SetSprite(CountryFlagsList::GetFlag(engine::text::ToLower(playerSnapshot.PlayerParams.Region)));
    if (rank)
        rank->SetSprite(
            RankList::GetRankInfo(Constants::LevelToExp(static_cast<float>(playerSnapshot.Experience))).Icon);
    if (exp) exp->SetText(std::to_string(experience));
    GetNode()->SetActive(true);
}

void LeaderboardPlayer::SetPlace(int32_t placeNumber) {
    if (place) place->SetText(std::to_string(placeNumber));
}

void LeaderboardPlayer::Click() {
    if (showProfile) showProfile(*_playerSnapshot);
}
