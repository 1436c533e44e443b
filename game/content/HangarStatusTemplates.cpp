#include "game/content/HangarStatusTemplates.h"

namespace Korvalde::Content {

void RegisterHangarStatusTemplates(engine::Resources& /*resources*/) {}

}  // namespace Korvalde::Content
