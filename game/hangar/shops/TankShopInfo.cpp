/*
 * Fills the panel for one tank and carries out buying and equipping it. Show works out whether the
 * tank is current, owned, absent from this version, buyable or locked, and sets buttons and texts
 * to match. Buy and Equip act on the tank last shown. Buy ends in Equip, which changes the
 * player's tank and has the display redrawn, so the panel moves on to its selected state.
 */
#include "game/hangar/shops/TankShopInfo.h"

#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/shops/TankShopBoughtPopup.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/shared/AchivmentsManager.h"

ENGINE_REGISTER_COMPONENT(TankShopInfo)

namespace {

// These helpers skip unassigned references, so a panel laid out without some of the fields still
// works.
void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetShown(const engine::Ref<engine::ui::Text>& text, bool shown) {
    if (text) text->GetNode()->SetActive(shown);
}

void SetShown(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (image) image->GetNode()->SetActive(shown);
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void TankShopInfo::ShowRequest(bool shown) {
    SetShown(RequestText, shown);
    SetShown(RequestText2, shown);
}

// The panel keeps a pointer to tank and not a copy, so the object must outlive its use by Buy and
// Equip.
void TankShopInfo::Show(const TankParams& tank) {
    *tankParams = &tank;
    SetText(Name, Localizator::s(tank.Name));
    SetText(Description, Localizator::s(tank.Description));
    // Hidden up front because the branches below switch on just what they need. Otherwise the lock
    // of the previous tank would remain.
    SetShown(LockIcon, false);
    SetShown(ActionText, false);

    const bool current = tank.ID == StaticData::PlayerParams.TankID;
    const bool owned = HangarPurchase::Contains(StaticData::BoughtTanks, tank.ID);
    // A negative requirement value marks a tank that this version does not offer; it is tested
    // ahead of the normal requirement.
    const bool notInVersion = tank.Requirements.Value < 0.0f;
    const bool buyable = !current && !owned && !notInVersion && tank.Requirements.Avaible();
    SetShown(BuyButton, buyable);
    SetShown(EquipButton, !current && owned);
    // The order matters: a tank that is both current and owned must show as selected, and an owned
    // tank shows no requirement even if it has one.
    if (current) {
        SetText(ActionText, engine::text::ToUpper(Localizator::s("tank_selected")));
        SetShown(ActionText, true);
        ShowRequest(false);
    } else if (owned) {
        ShowRequest(false);
    } else if (notInVersion) {
        SetShown(LockIcon, true);
        SetText(RequestText, Localizator::s("NotAvaible"));
        SetText(RequestText2, Localizator::s("in_this_version"));
        ShowRequest(true);
    } else if (buyable) {
        SetText(BuyPrice, engine::text::FormatNumber(tank.Price.Value, "F0"));
        // Any price that is not in silver gets the crystal icon.
        if (BuyCoinIcon) BuyCoinIcon->SetSprite(tank.Price.Type != PlayerInfo::Param::Money ? Crystal : Money);
        ShowRequest(false);
    } else {
        SetShown(LockIcon, true);
        SetText(RequestText, Localizator::s("Request") + ":");
        SetText(RequestText2, tank.Requirements.ToString());
        ShowRequest(true);
    }
}

void TankShopInfo::Buy() {
    const TankParams* tank = *tankParams;
    if (!tank) return;
    // Payment comes first. If it fails, the tank is not recorded and the player is pointed to the
    // missing currency instead.
    if (!HangarPurchase::Pay(tank->Price)) {
        HangarPurchase::AskForMoney(tank->Price.Type);
        Korvalde::SoundManager::PlayClick();
        return;
    }
    // The check keeps an ID from entering the list twice.
    if (!HangarPurchase::Contains(StaticData::BoughtTanks, tank->ID)) StaticData::BoughtTanks.push_back(tank->ID);
    StaticData::Save();
    Equip();
    // With selfHide false the popup sets no timer, so the 1.0f delay has no effect.
    if (ShopWindow && ShopWindow->BoughtPopup) ShopWindow->BoughtPopup->Show(tank->Icon, false, 1.0f);
    Korvalde::SoundManager::Play("tank_buy", false);
    AchivmentsManager::RefreshAchivment(AchivmentsManager::AchivmentType::BuyTank);
}

void TankShopInfo::Equip() {
    const TankParams* tank = *tankParams;
    if (!tank) return;
    StaticData::PlayerParams.TankID = tank->ID;
    // With an owning screen the redraw goes through its Refresh; without one, just this panel is
    // redrawn.
    if (ShopWindow)
        ShopWindow->Refresh(*tank);
    else
        Show(*tank);
}
