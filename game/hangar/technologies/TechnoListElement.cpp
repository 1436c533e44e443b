/*
 * Fills one technology row from the player's current tank and passes a click on to the shared
 * window. Show stores the address of the technology, so the table entry must outlive the row, and
 * Click later reads its type from there.
 */
#include "game/hangar/technologies/TechnoListElement.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/technologies/TechnoWindow.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(TechnoListElement)

void TechnoListElement::Show(const Technology& tech) {
    *technology = &tech;
    GetNode()->SetActive(true);
    const int32_t tankID = StaticData::PlayerParams.TankID;
    if (name) name->SetText(Localizator::s(tech.Name));
    if (icon) icon->SetSprite(tech.BigIcon);
    const auto& installed = HangarPurchase::Technologies(tankID);
    const auto& levelIcons = TechnologiesList::Instance().LevelIcons;
    // An ID beyond the installed list counts as level 0; a level beyond the icon list clears the
    // icon.
    const size_t level = static_cast<size_t>(tech.ID) < installed.size() ? installed[tech.ID] : 0;
    if (levelIcon) levelIcon->SetSprite(level < levelIcons.size() ? levelIcons[level] : nullptr);
    // The key and the tank must both match, as the list holds deliveries for different tanks.
    const bool delivered =
        std::any_of(StaticData::TechnologiesDelivered.begin(), StaticData::TechnologiesDelivered.end(),
                    [&](const StaticData::Delivered& d) { return d.Key == tech.ID && d.Value == tankID; });
    if (warning) warning->SetActive(delivered);
}

void TechnoListElement::Click() {
    if (Window && *technology) Window->Refresh((*technology)->TechnoType);
}
