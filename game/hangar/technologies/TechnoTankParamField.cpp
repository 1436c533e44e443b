/*
 * Previews an upgrade by building two parameter sets for the current tank, one from the installed
 * levels and one with a single level raised, and letting the stat bars compare them.
 */
#include "game/hangar/technologies/TechnoTankParamField.h"

#include "engine/core/Node.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/core/player/StaticData.h"
#include "game/core/tables/Technology.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/technologies/TechnoTankParamElem.h"

ENGINE_REGISTER_COMPONENT(TechnoTankParamField)

void TechnoTankParamField::Show(const Technology& technology) {
    if (!*found) {
        *elems = TechnoTankParamElem::FindIn(ElemsParent.Get());
        *found = true;
    }
    const int32_t tankID = StaticData::PlayerParams.TankID;
    // This is a copy, so raising a level below leaves the player's installed levels untouched.
    std::vector<int32_t> levels = HangarPurchase::Technologies(tankID);
    const TankParamsManager current(tankID, levels);
    // An ID outside the list raises nothing, and both sets come out equal.
    if (static_cast<size_t>(technology.ID) < levels.size()) levels[technology.ID] += 1;
    const TankParamsManager next(tankID, levels);
    TechnoTankParamElem::ShowComparison(*elems, current, next);
}
