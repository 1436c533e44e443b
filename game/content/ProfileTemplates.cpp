#include "game/content/ProfileTemplates.h"

namespace Korvalde::Content {

void RegisterProfileTemplates(engine::Resources& /*resources*/) {}

}  // namespace Korvalde::Content
