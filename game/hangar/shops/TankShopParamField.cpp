/*
 * Caches the comparison bars under ElemsParent and fills them from two parameter sets, each built
 * from a tank's ID and its saved technology levels.
 */
#include "game/hangar/shops/TankShopParamField.h"

#include "engine/core/Node.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/core/player/StaticData.h"
#include "game/core/tables/TankParams.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/technologies/TechnoTankParamElem.h"

ENGINE_REGISTER_COMPONENT(TankShopParamField)

const std::vector<engine::Ref<TechnoTankParamElem>>& TankShopParamField::Elems() {
    // A separate flag marks the search as done, so an empty result is not searched for again and
    // bars added later are not picked up.
    if (!*found) {
        *elems = TechnoTankParamElem::FindIn(ElemsParent.Get());
        *found = true;
    }
    return *elems;
}

void TankShopParamField::Show(const TankParams& tank) {
    const int32_t currentID = StaticData::PlayerParams.TankID;
    const TankParamsManager current(currentID, HangarPurchase::Technologies(currentID));
    const TankParamsManager selected(tank.ID, HangarPurchase::Technologies(tank.ID));
    TechnoTankParamElem::ShowComparison(Elems(), current, selected);
}
