/*
 * Reads one currency and its picture from JSON, with Money as the default type.
 */
#include "game/hangar/rewards/MoneyIcon.h"

#include "game/core/tables/AssetJson.h"

void from_json(const nlohmann::json& j, MoneyIcon& icon) {
    icon.Type = AssetJson::Member(j, "Type", PlayerInfo::Param::Money, &PlayerInfo::ParamFromName);
    icon.Icon = AssetJson::Sprite(j, "Icon");
}
