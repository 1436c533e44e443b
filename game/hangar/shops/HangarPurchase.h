#pragma once

#include "game/core/player/PlayerInfo.h"
#include "game/core/player/Price.h"
#include "game/hangar/shops/ShopWindow.h"

#include <cstdint>
#include <optional>
#include <vector>

// What the three hangar shops share: paying a price, sending a player who cannot pay to the currency shop, and the
// per-tank tables of the player state, grown on demand so that a tank the store has never seen reads as empty.
class HangarPurchase {
public:
    // Pays the price when the player holds it (tested first, then spent); false, with nothing spent, otherwise.
    static bool Pay(const Price& price);
    // Silver opens the currency shop on its Money page and crystals on its Gold page; other currencies have none.
    static std::optional<ShopWindow::ShopType> ShopTypeFor(PlayerInfo::Param currency);
    // The currency shop on the page of the missing currency, or the "no_money" message for another currency and where
    // no currency shop can be shown.
    static void AskForMoney(PlayerInfo::Param currency);

    // The installed level count of every technology on that tank, one entry per technology of the catalogue.
    static std::vector<int32_t>& Technologies(int32_t tankID);
    // The tank's three cosmetic slots (camouflage, head decal, side decal).
    static std::vector<int32_t>& Equipment(int32_t tankID);
    // The three slots of the tank on display, missing entries 0.
    static std::vector<int32_t> EquipedCards();

    static bool Contains(const std::vector<int32_t>& list, int32_t id);
};
