/*
 * Runs the currency shop screen and carries out the grant for packs that have been paid for. A tab
 * choice is turned into a player currency, and Refresh lays that currency's catalogue packs over
 * the elements Init collected, so Init has to run before the first Show. A tap travels through Buy
 * to the video flow, which calls back to redraw the open tab. PackBuyed is static and looks the
 * screen up through the shared instance, so a grant goes through with the shop closed and merely
 * loses its link to the counters.
 */
#include "game/hangar/shops/ShopWindow.h"

#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "game/battle/display/HungarUpperIndicator.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/store/SavePrefs.h"
#include "game/hangar/bars/HungarTopBar.h"
#include "game/hangar/rewards/MoneyGainWindow.h"
#include "game/hangar/shops/PremiumShopWindow.h"
#include "game/hangar/shops/SalePopup.h"
#include "game/hangar/shops/ShopItemField.h"
#include "game/hangar/shops/ShopVideoPack.h"
#include "game/hangar/shops/ShopWindowPurchasesList.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/PopupWindow.h"
#include "game/interface/ScreenController.h"
#include "game/services/purchasing/Purchaser.h"

#include <any>

ENGINE_REGISTER_COMPONENT(ShopWindow)

namespace {

using Type = ShopWindowPurchases::PurchaseType;

// Silver is the fallback as well as the Money case. Show(int32_t) casts its number unchecked, so a
// value such as 7 still lists the silver packs.
PlayerInfo::Param ResourceOf(ShopWindow::ShopType type) {
    switch (type) {
        case ShopWindow::ShopType::Gold:
            return PlayerInfo::Param::PremiumMoney;
        case ShopWindow::ShopType::Fuel:
            return PlayerInfo::Param::Fuel;
        default:
            return PlayerInfo::Param::Money;
    }
}

// The pointer form of any_cast yields null on a mismatch instead of throwing. It matches exact
// types, so a size_t or a string in args[0] gives nullopt, and Show then keeps the tab it had.
std::optional<ShopWindow::ShopType> TypeIn(const Korvalde::UI::ScreenArgs& args) {
    if (args.empty()) return std::nullopt;
    if (const auto* type = std::any_cast<ShopWindow::ShopType>(&args[0])) return *type;
    if (const auto* number = std::any_cast<int32_t>(&args[0])) return static_cast<ShopWindow::ShopType>(*number);
    return std::nullopt;
}

// Silver, crystals and fuel; premium time has a grant of its own.
std::optional<PlayerInfo::Param> CurrencyOf(Type type) {
    switch (type) {
        case Type::Money:
            return PlayerInfo::Param::Money;
        case Type::PremiumMoney:
            return PlayerInfo::Param::PremiumMoney;
        case Type::Fuel:
            return PlayerInfo::Param::Fuel;
        // An empty result sends PackBuyed on to its premium time branch.
        default:
            return std::nullopt;
    }
}

void GrantCurrency(const ShopWindowPurchases& pack, PlayerInfo::Param currency) {
    // Read before Add, because the gain window is given the balance from before the grant. With
    // 500 silver and a pack of 200, start is 500 and count is 200.
    const float before = PlayerInfo::Get(currency);
    PlayerInfo::Add(currency, pack.Value);
    const int count = static_cast<int>(pack.Value);
    ShopWindow* shop = ShopWindow::Instance();
    if (!shop) {
        MoneyGainWindow::ShowStatic(currency, count);
        return;
    }
    HungarUpperIndicator* counter = nullptr;
    int start = 0;
    // The screen has counters for silver and crystals. A fuel pack leaves counter null and start
    // at 0.
    if (currency == PlayerInfo::Param::Money) counter = shop->MoneyIndicator.Get();
    if (currency == PlayerInfo::Param::PremiumMoney) counter = shop->PremiumMoneyIndicator.Get();
    if (counter) start = static_cast<int>(before);
    MoneyGainWindow::ShowStatic(currency, count, nullptr, counter, start, pack.Icon);
}

}  // namespace

ShopWindow::ShopWindow(const ShopWindow&) = default;

void ShopWindow::Init() {
    instance.Reset(this);
    // Both callbacks are static functions, so the purchaser holds no pointer to this screen and
    // can still call them after the screen is destroyed.
    Korvalde::Purchasing::Purchaser::SetOnBuyAction(&ShopWindow::PackBuyed, &ShopWindow::PackFail);
    // The purchaser stays a root of its own, kept across scene loads: under the scene's advertising plugin it would
    // die with the hangar and leave every later grant without a purchaser.
    AbstractScreen::Init();
    for (const auto& tab : Tabs)
        if (tab) tab->Init();
    // Emptied first so that a repeated Init does not list the elements twice. They are collected
    // in child order, and that order decides which pack each one shows.
    elements->clear();
    if (ItemsParent)
        for (engine::Node* child : ItemsParent->Children())
            if (auto* element = child->GetComponent<ShopItemField>()) {
                element->Init(this);
                elements->emplace_back(element);
            }
}

void ShopWindow::OnDestroy() {
    // The check keeps a shop that registered later from being dropped when an older one is
    // destroyed.
    if (instance == this) instance.Reset();
}

void ShopWindow::Show(const Korvalde::UI::ScreenArgs& args) {
    // Without a usable argument the stored type stays, so the shop reopens on the tab last
    // selected.
    if (const auto type = TypeIn(args)) *currentType = *type;
    SelectTab(*currentType);
    AbstractScreen::Show(args);
}

void ShopWindow::Show(ShopType type) {
    SelectTab(type);
    // The tab is already chosen, so the base class gets empty arguments and the overload that
    // reads args is bypassed.
    AbstractScreen::Show({});
}

void ShopWindow::Show(int32_t typeNum) {
    Show(static_cast<ShopType>(typeNum));
}

void ShopWindow::Hide(std::function<void()> onHideCallback) {
    AbstractScreen::Hide(std::move(onHideCallback));
}

void ShopWindow::SelectTab(ShopType type) {
    *currentType = type;
    // A negative type turns into a huge index here. Like any index past the last tab, it matches
    // nothing, and the loop then releases every tab.
    const auto index = static_cast<size_t>(type);
    for (size_t i = 0; i < Tabs.size(); ++i) {
        if (!Tabs[i]) continue;
        if (i == index)
            Tabs[i]->SetPress();
        else
            Tabs[i]->SetRelease();
    }
    Refresh(ResourceOf(type));
}

void ShopWindow::RefreshCurrent() {
    Refresh(ResourceOf(*currentType));
}

void ShopWindow::Refresh(PlayerInfo::Param resource) {
    // This list holds one currency, so its positions differ from catalogue positions.
    const std::vector<ShopWindowPurchases> packs = ShopWindowPurchasesList::GetPurchases(resource);
    std::shared_ptr<const engine::Sprite> light = MoneyLight;
    float scale = 1.0f;
    if (resource == PlayerInfo::Param::Fuel) {
        light = FuelLight;
        scale = 0.8f;
    } else if (resource == PlayerInfo::Param::PremiumMoney) {
        light = CrystalLight;
    }
    // Elements and packs are paired by index. With six elements and four packs of which the second
    // is a store pack, elements 0, 2 and 3 are shown and 1, 4 and 5 are hidden. Packs beyond the
    // last element are not drawn.
    for (size_t i = 0; i < elements->size(); ++i) {
        ShopItemField* element = (*elements)[i].Get();
        if (!element) continue;
        // A store pack keeps its place hidden, so the packs after it stay where they are.
        const bool shown = i < packs.size() && packs[i].AdVideo;
        element->GetNode()->SetActive(shown);
        if (!shown) continue;
        const ShopWindowPurchases& pack = packs[i];
        const auto icon = ShopWindowPurchasesList::ParamSprites.find(pack.Type);
        // The element gets pack.ID and not i, because Buy looks the number up in the whole
        // catalogue. The first fuel pack has i = 0 here, yet its ID may be 8.
        element->Show(pack.ID, engine::text::FormatNumber(pack.Value, "F0"),
                      icon != ShopWindowPurchasesList::ParamSprites.end() ? icon->second : nullptr, pack.Icon, "",
                      ShopVideoPack::VideosLeft(pack), light, scale);
    }
}

void ShopWindow::Buy(int32_t num) {
    const ShopWindowPurchases* pack = ShopWindowPurchasesList::At(num);
    if (!pack) return;
    // The callback fetches the shop again instead of capturing this, since the screen may be gone
    // when the video ends. It redraws whatever the result was, which updates the number of videos
    // left.
    const bool asked = ShopVideoPack::Watch(*pack, [](bool) {
        if (ShopWindow* shop = Instance()) shop->RefreshCurrent();
    });
    // When no video was asked for, there is neither a click sound nor a save.
    if (!asked) return;
    Korvalde::SoundManager::PlayClick();
    StaticData::Save();
}

void ShopWindow::PackBuyed(const std::string& packName) {
    // The offer is handed to SalePopup before the catalogue lookup, and none of the steps below
    // run for it.
    if (packName == SalePopup::OfferName) {
        SalePopup::Bought(packName);
        return;
    }
    const std::optional<ShopWindowPurchases> pack = ShopWindowPurchasesList::GetPurchases(packName);
    // An unknown name ends here, with nothing granted, counted or saved.
    if (!pack) return;
    // Counts store purchases; packs earned with videos leave it unchanged.
    if (!pack->AdVideo) ++StaticData::InappDone;
    if (const auto currency = CurrencyOf(pack->Type)) {
        GrantCurrency(*pack, *currency);
    } else if (pack->Type == Type::PremiumAccaunt) {
        // Value is in hours and is converted to seconds: a 24-hour pack passes 86400. The time is
        // granted before the shop check, so a closed shop costs the player just the popup and the
        // top bar.
        StaticData::SetPremium(pack->Value * 3600.0f);
        if (Instance()) {
            Korvalde::UI::ScreenController::Show<HungarTopBar>();
            PremiumShopWindow::ShowBoughtPopup(*pack);
        }
    }
    Korvalde::SoundManager::Play("InAppBuy", false);
    // Saving comes after the grant, so the stored state already includes the new pack.
    StaticData::Save();
    Korvalde::SavePrefs::SaveToCloud(nullptr, true);
}

void ShopWindow::PackFail(const std::string& /*packName*/) {
    PopupWindow::Show(Localizator::s("donate_fail"), Localizator::s("donate_fail_message"), 1, nullptr, nullptr);
}
