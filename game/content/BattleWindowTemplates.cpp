#include "game/content/FightUiParts.h"

namespace Korvalde::Content {

void RegisterBattleWindowTemplates(engine::Resources& /*resources*/) {}

}  // namespace Korvalde::Content
