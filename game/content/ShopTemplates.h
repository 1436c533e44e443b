#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The hangar's templates of the tank shop, the technology shop and the camouflage and decal shop with their rows, cards
// and popups.
void RegisterShopTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
