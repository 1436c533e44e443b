#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/hangar/shops/ShopWindowPurchases.h"
#include "game/interface/AbstractScreen.h"

#include <cstdint>
#include <vector>

class PremiumShopItemField;
class TankShopBoughtPopup;

// The premium shop: premium time by the hour. Until the premium tutorial is over it offers the first three premium
// packs, only the video ones unlocked; afterwards the store packs, which the purchaser sells for a watched video.
// Opens only online or during the premium tutorial.
class PremiumShopWindow : public Korvalde::UI::AbstractScreen {
public:
    // Its direct children carry the pack elements.
    engine::Ref<engine::Node> itemsParent;
    // The highlight the premium tutorial puts over the video pack.
    engine::Ref<engine::Node> tutorialWave;
    engine::Ref<TankShopBoughtPopup> boughtPopup;

    PremiumShopWindow() = default;
    PremiumShopWindow(const PremiumShopWindow& other);

    void Init() override;
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    void Refresh();
    // The pack at that position of the catalogue: a video, or the store product of the same name.
    void Buy(int32_t num);
    void ShowTutorWave(bool state);

    // The live shop's bought popup with the pack's picture; nothing without a live shop.
    static void ShowBoughtPopup(const ShopWindowPurchases& purchase);

    static PremiumShopWindow* Instance() { return instance.Get(); }
    const std::vector<engine::Ref<PremiumShopItemField>>& Elements() const { return *elements; }

    void OnDestroy() override;

private:
    engine::RunTimeState<std::vector<engine::Ref<PremiumShopItemField>>> elements;
    engine::RunTimeState<bool> initialized;

    static inline engine::Ref<PremiumShopWindow> instance;
};
