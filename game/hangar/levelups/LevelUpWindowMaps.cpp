/*
 * Collects the icons of missions whose level requirement equals the new level, puts them into the
 * slots and marks the page as waiting to be shown.
 */
#include "game/hangar/levelups/LevelUpWindowMaps.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/core/tables/MissionData.h"

ENGINE_REGISTER_COMPONENT(LevelUpWindowMaps)

void LevelUpWindowMaps::Init(int32_t level) {
    active = false;
    MissionData::Init();
    std::vector<std::shared_ptr<const engine::Sprite>> icons;
    for (const Mission& mission : MissionData::Missions())
        if (mission.Requirements.Type == RequirementType::ReqType::Level &&
            mission.Requirements.Value == static_cast<float>(level))
            icons.push_back(mission.Icon);
    // The page stays inactive, so the window skips it; the slots keep their old state.
    if (icons.empty()) return;
    std::vector<engine::ui::Image*> slots;
    if (mapsParent)
        for (engine::Node* child : mapsParent->Children())
            if (auto* image = child->GetComponent<engine::ui::Image>()) slots.push_back(image);
    FillSlots(slots, icons);
    active = true;
}
