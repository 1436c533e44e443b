/*
 * Reads the catalogue on the first request and returns the same stored object afterwards, so
 * changes made through the reference last as long as the loader.
 */
#include "game/services/purchasing/PurchasesLoader.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace Korvalde::Purchasing {

void PurchasesLoader::Load(std::function<void()> onLoaded) {
    GetPurchasesInfo();
    if (onLoaded) onLoaded();
}

PurchasesInfo& PurchasesLoader::GetPurchasesInfo() {
    if (info_) return *info_;
    // The empty catalogue is stored before the read, so a failed load is remembered and not tried
    // again.
    info_.emplace();
    const std::optional<nlohmann::json> json = engine::Resources::Get().LoadJson(PurchasesInfo::AssetName);
    if (!json) {
        engine::Log::Error("PurchasesInfo: the asset is missing or unreadable; no product can be bought");
        return *info_;
    }
    try {
        *info_ = PurchasesInfo::FromJson(*json);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("PurchasesInfo: the catalogue is refused (") + e.what() +
                           "); no product can be bought");
    }
    return *info_;
}

}  // namespace Korvalde::Purchasing
