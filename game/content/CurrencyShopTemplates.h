#pragma once

namespace engine {
class Resources;
}

namespace Korvalde::Content {

// The hangar's templates of the currency shop, the premium shop, the starter offer and the money exchange.
void RegisterCurrencyShopTemplates(engine::Resources& resources);

}  // namespace Korvalde::Content
