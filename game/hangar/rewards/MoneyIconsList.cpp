#include "game/hangar/rewards/MoneyIconsList.h"

#include "game/core/tables/AssetJson.h"

void from_json(const nlohmann::json& j, MoneyIconsList& list) {
    list.Icons = j.value("Icons", std::vector<MoneyIcon>{});
}

namespace {

// Every screen reads a price's currency from the player state's table, which the player state fills when it is
// read; the hangar owns the pictures, so it lends them here.
const bool registered = (
    PlayerInfo::ParamIconSource =
        [] {
            std::map<PlayerInfo::Param, std::shared_ptr<const engine::Sprite>> icons;
            for (const MoneyIcon& icon : MoneyIconsList::Instance().Icons)
                icons.emplace(icon.Type, icon.Icon);
            return icons;
        },
    true);

}  // namespace

const MoneyIconsList& MoneyIconsList::Instance() {
    if (!_instance)
        _instance = std::make_unique<MoneyIconsList>(
            AssetJson::Load<MoneyIconsList>("MoneyIconsList").value_or(MoneyIconsList{}));
    return *_instance;
}
