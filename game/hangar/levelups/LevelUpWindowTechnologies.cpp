/*
 * Finds which technology levels open at the new player level and shows their icons under a title
 * naming the tank class. Only the first technology in the list is read, and its requirements stand
 * for the page.
 */
#include "game/hangar/levelups/LevelUpWindowTechnologies.h"

#include "engine/text/Placeholders.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/tables/TechnologiesList.h"

ENGINE_REGISTER_COMPONENT(LevelUpWindowTechnologies)

std::string LevelUpWindowTechnologies::ClassMark(int32_t tankClass) {
    switch (tankClass) {
        case 0:
            return "III";
        case 1:
            return "II";
        case 2:
            return "I";
        default:
            return {};
    }
}

void LevelUpWindowTechnologies::Init(int32_t level) {
    active = false;
    const TechnologiesList& list = TechnologiesList::Instance();
    // front() below needs at least one entry.
    if (list.Technologies.empty()) return;
    const Technology& first = list.Technologies.front();
    std::vector<size_t> levels;
    int32_t tankClass = 0;
    // The search ends after the first class with a match. If class 0 has none and class 1 requires
    // levels 8, 10 and 12, player level 10 gives levels = {1} and tankClass = 1, so the title gets
    // "II".
    for (size_t c = 0; c < first.TankClass.size() && levels.empty(); ++c) {
        const auto& classLevels = first.TankClass[c].Levels;
        for (size_t j = 0; j < classLevels.size(); ++j) {
            const RequirementType& requirement = classLevels[j].Requirement;
            if (requirement.Type == RequirementType::ReqType::Level && requirement.Value == static_cast<float>(level))
                levels.push_back(j);
        }
        tankClass = static_cast<int32_t>(c);
    }
    if (levels.empty()) return;
    if (headText)
        headText->SetText(
            engine::text::FormatPlaceholders(Localizator::s("unlock_technology"), {ClassMark(tankClass)}));
    std::vector<std::shared_ptr<const engine::Sprite>> icons;
    // A level without an icon still takes a slot, with a null sprite, so the later icons keep
    // their places.
    for (size_t j : levels)
        icons.push_back(j < list.LevelIcons.size() ? list.LevelIcons[j] : nullptr);
    FillSlots(ImagesUnder(iconsParent), icons);
    active = true;
}
