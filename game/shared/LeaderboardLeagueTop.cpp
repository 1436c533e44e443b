/*
 * Fills the league header with the localized text of the given key, starts its timer and shows the
 * node; an unset part is skipped.
 */
#include "game/shared/LeaderboardLeagueTop.h"

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/shared/LeaderboardTimer.h"

ENGINE_REGISTER_COMPONENT(LeaderboardLeagueTop)

void LeaderboardLeagueTop::Show(engine::text::DateTime nextReset, const std::string& descriptionKey) {
    if (description) description->SetText(Localizator::s(descriptionKey));
    if (timer) timer->Show(nextReset);
    GetNode()->SetActive(true);
}
