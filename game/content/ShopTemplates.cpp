#include "game/content/ShopTemplates.h"

namespace Korvalde::Content {

void RegisterShopTemplates(engine::Resources& /*resources*/) {}

}  // namespace Korvalde::Content
