/*
 * Finds the tanks whose level requirement equals the new level and shows their icons, with the
 * class icon taken from the first of them. With no such tank the page stays inactive.
 */
#include "game/hangar/levelups/LevelUpWindowTanks.h"

#include "engine/ui/Image.h"
#include "game/core/tables/TankParamsList.h"

ENGINE_REGISTER_COMPONENT(LevelUpWindowTanks)

void LevelUpWindowTanks::Init(int32_t level) {
    active = false;
    const TankParamsList& list = TankParamsList::Instant();
    std::vector<const TankParams*> unlocked;
    for (const TankParams& tank : list.TankParams)
        if (tank.Requirements.Type == RequirementType::ReqType::Level &&
            tank.Requirements.Value == static_cast<float>(level))
            unlocked.push_back(&tank);
    if (unlocked.empty()) return;
    const auto tankClass = static_cast<size_t>(unlocked.front()->Class);
    // The class serves as an index into TankClasses; one outside the list leaves the icon as it
    // was.
    if (classIcon && tankClass < list.TankClasses.size()) classIcon->SetSprite(list.TankClasses[tankClass].Icon);
    std::vector<std::shared_ptr<const engine::Sprite>> icons;
    for (const TankParams* tank : unlocked)
        icons.push_back(tank->Icon);
    FillSlots(ImagesUnder(tanksParent), icons);
    active = true;
}
