#include "game/battle/world/WeaponList.h"

#include "engine/data/Resources.h"

void WeaponList::Init() {
    if (_instance) return;
    _instance = engine::Resources::Get().LoadJson("WeaponList").value_or(nlohmann::json::object());
}
