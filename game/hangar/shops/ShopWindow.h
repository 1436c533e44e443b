#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"
#include "game/core/player/PlayerInfo.h"
#include "game/interface/AbstractScreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AnimatedButton;
class HungarUpperIndicator;
class ShopItemField;

// The currency shop: packs of silver, crystals and fuel on three tabs, each earned with watched rewarded videos.
// It also holds the one grant routine of the game's packs (PackBuyed), which works whether or not a shop exists.
class ShopWindow : public Korvalde::UI::AbstractScreen {
public:
    enum class ShopType : int32_t {
        Money = 0,
        Gold = 1,
        Fuel = 2,
    };

    // One per ShopType, in that order.
    std::vector<engine::Ref<AnimatedButton>> Tabs;
    // Its direct children carry the pack elements.
    engine::Ref<engine::Node> ItemsParent;
    engine::Ref<HungarUpperIndicator> MoneyIndicator;
    engine::Ref<HungarUpperIndicator> PremiumMoneyIndicator;
    // The glow behind the pack pictures of each tab.
    std::shared_ptr<const engine::Sprite> MoneyLight;
    std::shared_ptr<const engine::Sprite> CrystalLight;
    std::shared_ptr<const engine::Sprite> FuelLight;

    ShopWindow() = default;
    ShopWindow(const ShopWindow& other);

    void Init() override;
    // Opens on the current tab, or on the ShopType (or its number) in args[0].
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    void Show(ShopType type);
    // The form the tab buttons call.
    void Show(int32_t typeNum);
    using AbstractScreen::Hide;
    void Hide(std::function<void()> onHideCallback) override;

    // The video pack at that position of the catalogue.
    void Buy(int32_t num);
    void ClickField(int32_t /*num*/) {}

    // Grants the pack of that name: the currency, premium time or the starter offer, then saves and uploads the
    // store at once. Also the purchaser's callback for every bought product.
    static void PackBuyed(const std::string& packName);
    // The purchaser's callback for a product the store failed to sell.
    static void PackFail(const std::string& packName);

    static ShopWindow* Instance() { return instance.Get(); }
    ShopType CurrentType() const { return *currentType; }
    const std::vector<engine::Ref<ShopItemField>>& Elements() const { return *elements; }

    void OnDestroy() override;

private:
    void SelectTab(ShopType type);
    void Refresh(PlayerInfo::Param resource);
    void RefreshCurrent();

    engine::RunTimeState<std::vector<engine::Ref<ShopItemField>>> elements;
    engine::RunTimeState<ShopType> currentType;

    static inline engine::Ref<ShopWindow> instance;
};
