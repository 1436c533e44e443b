#include "game/content/FightUiParts.h"

#include "game/battle/display/FightUI.h"

namespace Korvalde::Content {

void BuildMarkerParts(engine::Node* /*display*/, FightUI::FightUI& /*hub*/) {}

void RegisterBattleMarkerTemplates(engine::Resources& /*resources*/) {}

}  // namespace Korvalde::Content
