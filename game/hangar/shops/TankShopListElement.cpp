/*
 * Fills one row of the tank list and passes its tap to the owning screen. The row remembers its
 * tank as a pointer, so the tank object must outlive the row's use of it.
 */
#include "game/hangar/shops/TankShopListElement.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/shops/TankShopWindow.h"

ENGINE_REGISTER_COMPONENT(TankShopListElement)

void TankShopListElement::Show(const TankParams& tank) {
    *tankParams = &tank;
    GetNode()->SetActive(true);
    if (name) name->SetText(Localizator::s(tank.Name));
    if (icon) icon->SetSprite(tank.Icon);
    const auto& classes = TankParamsList::Instant().TankClasses;
    // The class index is checked before use: with four classes, 0 to 3 are valid. Any other value
    // leaves the class text empty and clears the icon.
    const TankClass* tankClass =
        tank.Class >= 0 && static_cast<size_t>(tank.Class) < classes.size() ? &classes[tank.Class] : nullptr;
    if (classText) classText->SetText(tankClass ? Localizator::s(tankClass->Name) : std::string());
    if (classIcon) classIcon->SetSprite(tankClass ? tankClass->Icon : nullptr);
    // An owned tank is not locked, even when its requirement is unmet.
    const bool locked = !tank.Requirements.Avaible() && !HangarPurchase::Contains(StaticData::BoughtTanks, tank.ID);
    if (lockObject) lockObject->SetActive(locked);
    if (locked) {
        if (lockText) lockText->SetText(Localizator::s("Request") + ":");
        if (lockText2) lockText2->SetText(tank.Requirements.ToString());
    }
}

void TankShopListElement::Hide() {
    *tankParams = nullptr;
    // With the pointer cleared as well, a Click on a hidden row selects nothing.
    GetNode()->SetActive(false);
}

void TankShopListElement::Click() {
    Korvalde::SoundManager::PlayClick();
    if (ShopWindow && *tankParams) ShopWindow->Refresh(**tankParams);
}
