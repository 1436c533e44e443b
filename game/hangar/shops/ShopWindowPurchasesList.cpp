#include "game/hangar/shops/ShopWindowPurchasesList.h"

#include "engine/data/Resources.h"

void ShopWindowPurchasesList::Init() {
    if (_instance) return;
    _instance = engine::Resources::Get().LoadJson("ShopWindowPurchasesList").value_or(nlohmann::json::object());
}
