/*
 * Drives one cell of the paint shop through two pointers: Show sets one and clears the other, and
 * the other methods read which is set to tell a camouflage from a decal. ShowItem turns
 * requirement, ownership, price and worn state into the visible buttons. Select installs an owned
 * item or previews any other, and Buy pays, records the item, saves and goes on to Install.
 * Install writes the tank's slots, repaints the tank and has the window refresh its cells.
 */
#include "game/hangar/shops/CamouflagesShopElement.h"

#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/world/looks/CamouflageList.h"
#include "game/battle/world/looks/DecalsList.h"
#include "game/battle/world/tank/TankSkinController.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/sound/SoundManager.h"
#include "game/hangar/shops/CamouflagesShopWindow.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/interface/ScreenController.h"

ENGINE_REGISTER_COMPONENT(CamouflagesShopElement)

namespace {

// Positions in the vectors from HangarPurchase; changing one would read stored paint into the
// wrong slot.
constexpr size_t kCamouflageSlot = 0;
constexpr size_t kHeadDecalSlot = 1;
constexpr size_t kSideDecalSlot = 2;

void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

engine::Vector3 CamouflagesShopElement::AspectScale(float r, float c) {
    // The smaller aspect over the larger, so the scale never enlarges. A texture of aspect 0.5 in
    // a square parent gives 0.5 and halves the height; one of aspect 2 also gives 0.5 but halves
    // the width. Both aspects must be above 0.
    const float s = c > r ? r / c : c / r;
    return r >= 1.0f ? engine::Vector3(s, 1.0f, 1.0f) : engine::Vector3(1.0f, s, 1.0f);
}

size_t CamouflagesShopElement::Slot() const {
    if (*camouflage) return kCamouflageSlot;
    // A decal that is not for the side counts as a head decal. An empty cell would land there too,
    // so callers test for an item first.
    return *decal && (*decal)->Place == Decal::DecalPlace::Side ? kSideDecalSlot : kHeadDecalSlot;
}

int32_t CamouflagesShopElement::ID() const {
    if (*camouflage) return (*camouflage)->ID;
    return *decal ? (*decal)->ID : 0;
}

bool CamouflagesShopElement::Worn() const {
    // An empty slot holds 0 and an empty cell's ID is 0, so without this test an empty cell would
    // pass for worn.
    if (!*camouflage && !*decal) return false;
    return HangarPurchase::EquipedCards()[Slot()] == ID();
}

bool CamouflagesShopElement::Owned() const {
    if (*camouflage) return HangarPurchase::Contains(StaticData::BoughtCamouflages, ID());
    return *decal && HangarPurchase::Contains(StaticData::BoughtDecals, ID());
}

// Keeps the item's address, not a copy, so the item must outlive its time in the cell. Both
// pointers are set before ShowItem, which reads them through Worn and Owned.
void CamouflagesShopElement::Show(const Camouflage& item) {
    *camouflage = &item;
    *decal = nullptr;
    ShowItem(item);
}

void CamouflagesShopElement::Show(const Decal& item) {
    *camouflage = nullptr;
    *decal = &item;
    ShowItem(item);
}

template <class Item>
void CamouflagesShopElement::ShowItem(const Item& item) {
    if (title) {
        title->SetText(item.Name);
        title->GetNode()->SetActive(false);
    }
    if (image) {
        image->SetTexture(item.Texture);
        image->GetNode()->SetActive(item.Texture != nullptr);
        const engine::Vector2 texture = image->TextureSize();
        const engine::ui::RectTransform* parent = image->GetRectTransform().ParentRect();
        const engine::Vector2 room = parent ? parent->Size() : engine::Vector2(0.0f);
        // Both widths are divisors, so a missing texture or an unsized parent leaves the scale as
        // it was.
        if (texture.x > 0.0f && room.x > 0.0f)
            image->GetNode()->SetLocalScale(AspectScale(texture.y / texture.x, room.y / room.x));
    }
    GetNode()->SetActive(true);

    const bool available = item.Requirement.Avaible();
    const bool worn = Worn();
    // A free item needs no purchase: at price 0 it gets the install button even when it is not in
    // the owned list.
    const bool installable = Owned() || item.Price.Value <= 0.0f;
    SetShown(lockShadow, !available);
    SetShown(buyButton, available && !worn && !installable);
    SetShown(installButton, available && !worn && installable);
    SetShown(bottomShadeow, available && !worn);
    if (!available) {
        if (lockText) lockText->SetText(Localizator::s("Request") + ":");
        if (lockText2) lockText2->SetText(item.Requirement.ToString());
    } else if (!worn && !installable) {
        if (buyIcon) {
            // A currency without an icon clears the sprite, so a reused cell does not keep the
            // icon of its previous item.
            const auto found = PlayerInfo::ParamIcon.find(item.Price.Type);
            buyIcon->SetSprite(found != PlayerInfo::ParamIcon.end() ? found->second : nullptr);
        }
        if (buyPrice) buyPrice->SetText(engine::text::FormatNumber(item.Price.Value, "F0"));
    }
}

void CamouflagesShopElement::Hide() {
    GetNode()->SetActive(false);
}

void CamouflagesShopElement::Select() {
    if (!*camouflage && !*decal) return;
    if (!TankShopWindow::CurrentTank()) Korvalde::UI::ScreenController::Init<TankShopWindow>();
    TankSkinController* tank = TankShopWindow::CurrentTank();
    if (!tank) return;
    if (Owned()) {
        Install();
        return;
    }
    // The preview changes a copy: with {3, 0, 5} worn, side decal 7 shows {3, 0, 7} on the tank
    // and the stored slots stay as they are.
    std::vector<int32_t> tryOn = HangarPurchase::EquipedCards();
    tryOn[Slot()] = ID();
    tank->Refresh(tryOn);
    if (window) window->SelectElement(this);
}

void CamouflagesShopElement::Install() {
    if (!*camouflage && !*decal) return;
    std::vector<int32_t>& equipment = HangarPurchase::Equipment(StaticData::PlayerParams.TankID);
    equipment[Slot()] = ID();
    // Worn reads this copy, not the tank's row, so it must be updated before the window refreshes
    // the cells.
    StaticData::PlayerParams.EquipedCards = equipment;
    if (TankSkinController* tank = TankShopWindow::CurrentTank()) tank->Refresh(equipment);
    if (window) {
        window->SelectElement(this);
        window->Refresh();
    }
}

void CamouflagesShopElement::Buy() {
    if (!*camouflage && !*decal) return;
    const Price& price = *camouflage ? (*camouflage)->Price : (*decal)->Price;
    if (!HangarPurchase::Pay(price)) {
        HangarPurchase::AskForMoney(price.Type);
        Korvalde::SoundManager::PlayClick();
        return;
    }
    std::vector<int32_t>& owned = *camouflage ? StaticData::BoughtCamouflages : StaticData::BoughtDecals;
    if (!HangarPurchase::Contains(owned, ID())) owned.push_back(ID());
    // Saved only after both the payment and the new ID are in the player's state.
    StaticData::Save();
    Install();
}
