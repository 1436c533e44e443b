/*
 * Runs the premium shop screen: Init gathers the pack elements once, Show lets the player in or
 * turns them away, and Refresh pairs the elements with the packs on offer. A press comes back from
 * an element to Buy, which either asks for a rewarded video or starts a store purchase. A counted
 * video leads to another Refresh, so the videos left on the elements stay current. Whether the
 * premium tutorial is complete decides which packs appear and which are locked.
 */
#include "game/hangar/shops/PremiumShopWindow.h"

#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/store/SavePrefs.h"
#include "game/hangar/bars/HungarBottomBar.h"
#include "game/hangar/shops/PremiumShopItemField.h"
#include "game/hangar/shops/SalePopup.h"
#include "game/hangar/shops/ShopVideoPack.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/hangar/shops/ShopWindowPurchasesList.h"
#include "game/hangar/shops/TankShopBoughtPopup.h"
#include "game/interface/PopupWindow.h"
#include "game/interface/ScreenController.h"
#include "game/services/purchasing/Purchaser.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(PremiumShopWindow)

namespace {

// Before the premium tutorial is over the shop offers this many packs.
constexpr size_t kTutorialPacks = 3;
constexpr float kBoughtPopupDelay = 2.2f;

bool TutorialComplete() {
    return Korvalde::SavePrefs::HasKey("PremiumTutorial_complete", false);
}

bool InPremiumTutorial() {
    return TutorialProgress::hungarActive && TutorialProgress::InPremiumPart();
}

}  // namespace

PremiumShopWindow::PremiumShopWindow(const PremiumShopWindow&) = default;

void PremiumShopWindow::Init() {
    if (*initialized) return;
    // The currency shop registers the grant callbacks with the purchaser that this shop's store packs rely on.
    Korvalde::UI::ScreenController::Init<ShopWindow>();
    instance.Reset(this);
    AbstractScreen::Init();
    elements->clear();
    if (itemsParent)
        for (engine::Node* child : itemsParent->Children())
            if (auto* element = child->GetComponent<PremiumShopItemField>()) {
                // The elements keep the order of the children, and Refresh gives element i the
                // pack i of its filtered list, so reordering the children moves the packs.
                element->Init(this);
                elements->emplace_back(element);
            }
    if (boughtPopup) boughtPopup->Init();
    *initialized = true;
}

void PremiumShopWindow::OnDestroy() {
    // Only the registered window clears the reference; the end of another copy leaves the live
    // shop reachable through Instance.
    if (instance == this) instance.Reset();
}

void PremiumShopWindow::Show(const Korvalde::UI::ScreenArgs& args) {
    // The premium tutorial opens the shop even offline, so that its step is not blocked. Refresh
    // comes first, so the screen appears with current prices and counters.
    if (DataBasePing::IsOnline() || InPremiumTutorial()) {
        Refresh();
        AbstractScreen::Show(args);
        return;
    }
    PopupWindow::Show(Localizator::s("shop_lock_offline_title"), Localizator::s("shop_lock_offline_message"), 1,
                      nullptr, nullptr);
    Korvalde::UI::ScreenController::Show<HungarBottomBar>();
}

void PremiumShopWindow::Refresh() {
    const bool complete = TutorialComplete();
    std::vector<ShopWindowPurchases> packs =
        ShopWindowPurchasesList::GetPurchases(ShopWindowPurchases::PurchaseType::PremiumAccaunt);
    // Once the tutorial is complete the video packs go; before that the list is cut from its end,
    // so five packs become the first three and any further elements are hidden below.
    if (complete)
        std::erase_if(packs, [](const ShopWindowPurchases& pack) { return pack.AdVideo; });
    else if (packs.size() > kTutorialPacks)
        packs.resize(kTutorialPacks);
    // Index of the element that gets the highlight, or -1 for none. With several video packs among
    // those shown, the last one wins.
    int32_t wave = -1;
    for (size_t i = 0; i < elements->size(); ++i) {
        PremiumShopItemField* element = (*elements)[i].Get();
        if (!element) continue;
        element->GetNode()->SetActive(i < packs.size());
        if (i >= packs.size()) continue;
        const ShopWindowPurchases& pack = packs[i];
        std::string price;
        if (!pack.AdVideo) {
            price = SalePopup::GetPrice(pack.Name);
            if (price.empty()) price = engine::text::ToUpper(Localizator::s("no_price"));
        }
        // A video pack passes its empty price on, which makes the element show the videos left
        // instead. The lock holds only for store packs before the tutorial is complete.
        element->Show(pack.ID, "", pack.Name, pack.Description, pack.Icon, price, ShopVideoPack::VideosLeft(pack),
                      !complete && !pack.AdVideo);
        if (!complete && pack.AdVideo) wave = static_cast<int32_t>(i);
    }
    if (!tutorialWave) return;
    // Refresh only places the highlight and leaves it hidden; ShowTutorWave has to be called after
    // it to make it visible.
    tutorialWave->SetActive(false);
    if (wave < 0) return;
    tutorialWave->SetParent((*elements)[static_cast<size_t>(wave)]->GetNode(), false);
    tutorialWave->SetLocalScale(engine::Vector3(1.0f));
}

void PremiumShopWindow::Buy(int32_t num) {
    const ShopWindowPurchases* pack = ShopWindowPurchasesList::At(num);
    if (!pack) return;
    if (pack->AdVideo) {
        // The reward can arrive after this window is gone, so the callback captures nothing and
        // looks the shop up through Instance.
        const bool asked = ShopVideoPack::Watch(*pack, [](bool granted) {
            if (granted && InPremiumTutorial()) TutorialProgress::CheckUpdate();
            if (PremiumShopWindow* shop = Instance()) shop->Refresh();
        });
        // False means another video is already showing: nothing was started, so there is no click
        // sound and no save.
        if (!asked) return;
    } else {
        Korvalde::Purchasing::Purchaser::Instance()->BuyProductWithId(pack->Name);
    }
    Korvalde::SoundManager::PlayClick();
    StaticData::Save();
}

void PremiumShopWindow::ShowTutorWave(bool state) {
    if (tutorialWave) tutorialWave->SetActive(state);
}

void PremiumShopWindow::ShowBoughtPopup(const ShopWindowPurchases& purchase) {
    PremiumShopWindow* shop = Instance();
    if (shop && shop->boughtPopup) shop->boughtPopup->Show(purchase.Icon, true, kBoughtPopupDelay);
}
