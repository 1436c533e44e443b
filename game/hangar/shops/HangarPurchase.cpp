#include "game/hangar/shops/HangarPurchase.h"

#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/interface/PopupWindow.h"
#include "game/interface/ScreenController.h"

#include <algorithm>

namespace {

constexpr size_t kEquipmentSlots = 3;

// A tank ID below 0 (a damaged save) names no row: it reads as a tank that was never touched, and what is written
// to it is dropped, rather than landing in tank 0's row.
template <class Table>
auto& Row(Table& table, int32_t tankID) {
    static typename Table::value_type detached;
    if (tankID < 0) {
        detached = {};
        return detached;
    }
    const auto index = static_cast<size_t>(tankID);
    if (table.size() <= index) table.resize(index + 1);
    return table[index];
}

}  // namespace

bool HangarPurchase::Pay(const Price& price) {
    if (!PlayerInfo::Check(price)) return false;
    PlayerInfo::Add(-price);
    return true;
}

std::optional<ShopWindow::ShopType> HangarPurchase::ShopTypeFor(PlayerInfo::Param currency) {
    if (currency == PlayerInfo::Param::Money) return ShopWindow::ShopType::Money;
    if (currency == PlayerInfo::Param::PremiumMoney) return ShopWindow::ShopType::Gold;
    return std::nullopt;
}

void HangarPurchase::AskForMoney(PlayerInfo::Param currency) {
    // Where no currency shop can be shown, the player still learns on screen why nothing was bought.
    if (const auto page = ShopTypeFor(currency); page && Korvalde::UI::ScreenController::HasScreen<ShopWindow>()) {
        Korvalde::UI::ScreenController::Show<ShopWindow>({*page});
        return;
    }
    PopupWindow::Show(Localizator::s("no_money"), Localizator::s("no_money_message"), 1, nullptr, nullptr);
}

std::vector<int32_t>& HangarPurchase::Technologies(int32_t tankID) {
    auto& levels = Row(StaticData::Technologies, tankID);
    const size_t count = TechnologiesList::Instance().Technologies.size();
    if (levels.size() < count) levels.resize(count, 0);
    return levels;
}

std::vector<int32_t>& HangarPurchase::Equipment(int32_t tankID) {
    auto& slots = Row(StaticData::TanksEquipment, tankID);
    if (slots.size() < kEquipmentSlots) slots.resize(kEquipmentSlots, 0);
    return slots;
}

std::vector<int32_t> HangarPurchase::EquipedCards() {
    std::vector<int32_t> cards = StaticData::PlayerParams.EquipedCards;
    if (cards.size() < kEquipmentSlots) cards.resize(kEquipmentSlots, 0);
    return cards;
}

bool HangarPurchase::Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
